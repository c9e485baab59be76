// The object field of older layouts: a rectangle that held an embedded object of another program.
// Embedded objects cannot exist here, so the field keeps the bytes of its object data exactly as read
// (from the raw data behind the value stream of a layout, or from the binary value inside an old group
// record) and gives them back when the layout is saved, so that the layout keeps the field here and in
// older program versions. It shows its surface and a red notice that object fields are no longer
// supported; copies carry the bytes.
#pragma once

#include "document/fields/FeldFlaeche.h"

#include <QByteArray>

class TStream;

class TFeldObjekt : public TFeldFlaeche {
public:
    TFeldObjekt(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldObjekt(const TFeldBasis* Source);
    TFeldObjekt(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldObjekt() override;

    // The object data as read: the object container's stream (a 12-byte header "BDOC", display aspect
    // and length, then that many bytes). Empty: the field holds no object.
    const QByteArray& Objekt() const { return FObjekt; }
    void SetObjekt(const QByteArray& Value) { FObjekt = Value; }
    bool HasObjekt() const { return !FObjekt.isEmpty(); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value) { FStretch = Value; }
    // Whether the record announced object data behind the value stream.
    bool LoadObject() const { return FLoadObject; }
    // The object data changed: drops the cached picture of the field.
    void ObjektChanged() { FreeShowBitmap(); }

    // The object data of the raw data behind a layout's value stream, when the record announced some;
    // "Stream-Lesefehler" when the stream holds less than the data says, and a German read error for
    // data that is no object container's.
    void _ReadObject(TStream* Stream);
    // The object data as one binary value of an old group record, when the record announced some.
    void _ReadObject(TReader* Reader);
    // Writes the object data, as read, straight to Stream; nothing for a field without an object.
    void _WriteObject(TStream* Stream) const;

    // The notice the field shows in place of its object.
    static const QString& Hinweis();

    // ---- virtual operations
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;
    void CopyValues(const TFeldBasis* Source) override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    bool UseOLEObjects() const override { return true; }

private:
    void CopyObjekt(const TFeldBasis* Source);
    void PaintHinweis(TMyGraphics* Graphics, const TGPRectF& Rect, float Angle);

    QByteArray FObjekt;
    bool FStretch = false;
    bool FLoadObject = false;
};

// Registers the object field with the field factory: it is read from layouts and pasted, never drawn
// new.
void RegisterFeldObjekt();
