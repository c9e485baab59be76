// The graphic field: a vector metafile (WMF or EMF) held byte for byte in the field, drawn inside
// the surface of an area field, stretched or fitted with its aspect ratio.
#pragma once

#include "document/fields/FeldFlaeche.h"

#include <QByteArray>
#include <QString>

class TStream;

class TFeldGrafik : public TFeldFlaeche {
public:
    TFeldGrafik(TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    TFeldGrafik(const QString& FileName, TLayoutBereich* Bereich, TPreview* Preview, float PosX, float PosY);
    explicit TFeldGrafik(const TFeldBasis* Source);
    TFeldGrafik(const TFeldBasis* Source, float OffsetX, float OffsetY);
    ~TFeldGrafik() override;

    const QByteArray& Grafik() const { return FGrafik; }
    void SetGrafik(const QByteArray& Value) { FGrafik = Value; }
    bool Intern() const { return FIntern; }
    void SetIntern(bool Value) { FIntern = Value; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value) { FStretch = Value; }
    const QString& Pfad() const { return FPfad; }
    void SetPfad(const QString& Value) { FPfad = Value; }
    const QString& Datei() const { return FDatei; }
    void SetDatei(const QString& Value) { FDatei = Value; }
    QString FullName() const { return FPfad + FDatei; }
    bool HasGraphic() const { return !FGrafik.isEmpty(); }

    void LoadFromFile(const QString& FileName);
    // Loads the file when it holds a metafile that can be drawn: then Pfad and Datei name it. Otherwise
    // the field keeps its picture and names, and Error says in German why the file was refused.
    bool TryLoadFromFile(const QString& FileName, QString& Error);
    // Takes Bytes when they are a metafile that can be drawn; the field stays as it was otherwise.
    bool TakeMetafile(const QByteArray& Bytes);
    // Replaces the bytes by the file's when it exists.
    void LoadMetafile();
    // A metafile picture or the first metafile file of the clipboard; the field stays as it is without.
    void LoadFromClipboard();
    // One metafile from the data behind the value stream of old files.
    void _ReadGrafik(TStream* Stream);
    // One binary value inline in an old group record.
    void _ReadGrafik(TReader* Reader);
    // The sub-version the field was read from (0 for fields not read from a file).
    int32_t ReadSubVersion() const { return FReadSubVersion; }

    // ---- virtual operations
    void CopyValues(const TFeldBasis* Source) override;
    void FreeMoveBitmap() override;
    void Paint(TMyGraphics* Graphics) override;
    void PaintOnBitmap(TMyGraphics* Graphics) override;
    void RemoveImagePathInfos() override;
    void _Read(TReader* Reader) override;
    void _Write(TWriter* Writer) override;

private:
    void CopyGrafik(const TFeldBasis* Source);
    void PaintGrafik(TMyGraphics* Graphics, const TGPRectF& Rect, float Angle);

    QByteArray FGrafik;
    bool FIntern = true;
    bool FStretch = false;
    QString FPfad;
    QString FDatei;
    int32_t FReadSubVersion = 0;
};

// The length of the one metafile (placeable or plain WMF, or EMF) at the start of Head; 0 when the
// bytes start no metafile.
int64_t MetafileLength(const QByteArray& Head);

void RegisterFeldGrafik();
