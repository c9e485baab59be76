// The property panel's model: the registry of property frames (one shared instance per frame
// class), the group lists of the field kinds (caption, image, frame class, open state), and the
// panel model that shows the current field's list, binds the frames to the field and records every
// reported edit as one undo step.
//
// The lists are data from the start: every list of the catalogue exists with its groups and initial
// states whether or not its frames exist yet, so that the panel state in layout files is exact. A
// group shows once its frame class is registered; a field kind shows once its binding is registered
// (RegisterBinding). Adding a kind to the panel is: register its frames, add its binding, both from
// the PanelGroups slot of its description (document/fields/FieldKinds.h), run when the groups are made.
#pragma once

#include "platform/rtl/Object.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TFeldBasis;
class TTextInfo;
class TFieldPropGroup;
class TFraEigenschaft;
class TFraEigenschaften;
class TReader;
class TWriter;

using TCreateFrame = std::function<QWidget*()>;

// One registered frame class: its factory, the frame once made and the group frame hosting it.
class TPropertyGroup : public TObject {
public:
    // An entry without frame class: the registry's search key.
    TPropertyGroup() = default;
    TPropertyGroup(const QString& Name, TCreateFrame FrameCreate);
    ~TPropertyGroup() override;

    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    TFraEigenschaft* GrpFrame() const;
    QWidget* PropFrame() const { return FPropFrame; }
    // Hands on a change the frame still holds back (typing reported after a pause), or, without
    // Deliver, drops it (its field is gone); may stay unset.
    std::function<void(bool Deliver)> Flush;

    void CreateFrame();
    // Places the group frame below the groups shown so far in Parent; Top advances by its height.
    void Show(int32_t& Top, QWidget* Parent);
    void Hide();
    void Reorder(int32_t& Top);
    // The group frame tells its entry that it goes.
    void GrpFrameDestroyed(const TFraEigenschaft* Frame);

private:
    QString FName;
    TCreateFrame FFrameCreate;
    QPointer<QWidget> FGrpFrame; // a TFraEigenschaft
    QPointer<QWidget> FPropFrame;
};

// The registry: entries sorted by name (ordinal, case-sensitive), looked up by binary search.
class TPropertyGroups : public TObject {
public:
    TPropertyGroups();
    ~TPropertyGroups() override;

    TPropertyGroup* Add(const QString& Name, TCreateFrame FrameCreate);
    void Add(std::unique_ptr<TPropertyGroup> Group);
    TPropertyGroup* Find(const QString& Name) const;
    int32_t Count() const { return int32_t(FGroups.size()); }
    // Frees every entry (and with it its group frame and the frame it hosts).
    void Clear() { FGroups.clear(); }

private:
    std::vector<std::unique_ptr<TPropertyGroup>> FGroups;
    std::unique_ptr<TPropertyGroup> FKey;
};

// The program-wide registry; FreePropertyGroups ends it (a later call makes a new one).
TPropertyGroups* PropertyGroups();
void FreePropertyGroups();

// One group as a field kind shows it.
class TFieldPropGroup : public TObject {
public:
    TFieldPropGroup(const QString& Caption, int32_t ImgIndex, const QString& PropClass, bool Open);
    ~TFieldPropGroup() override;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int32_t ImgIndex() const { return FImgIndex; }
    // The frame class's name: the group's key within its list and in the layout file.
    const QString& Name() const { return FName; }
    // The registry entry of the frame class; nil while it is not registered.
    TPropertyGroup* Group() const;
    bool Open() const { return FOpen; }
    // Shows or hides the hosted frame when the value changes.
    void SetOpen(bool Value);
    // Takes a state read from a file: nothing is opened or closed now.
    void PutOpen(bool Value) { FOpen = Value; }
    bool Enabled() const;
    void SetEnabled(bool Value);
    bool Visible() const;

    void CreateFrame();
    void Show(int32_t& Top, QWidget* Parent);
    void Hide();
    void Write(TWriter* Writer) const;

private:
    QString FCaption;
    int32_t FImgIndex;
    QString FName;
    bool FOpen;
};

// The ordered groups of one field kind.
class TFieldPropGroups : public TObject {
public:
    TFieldPropGroups() = default;
    ~TFieldPropGroups() override;

    TFieldPropGroup* AddGroup(const QString& Caption, int32_t ImgIndex, const QString& PropClass, bool Open);
    TFieldPropGroup* AddGroup(const QString& Caption, const QString& PropClass, bool Open);
    int32_t Count() const { return int32_t(FGroups.size()); }
    TFieldPropGroup* Items(int32_t Index) const { return FGroups[size_t(Index)].get(); }
    // Makes the frames of the registered groups, once per list.
    void CreateFrames();
    // Stacks the registered groups from the top of Parent.
    void Show(QWidget* Parent);
    void Hide();
    void Reorder();
    int32_t IndexOfName(const QString& Name) const;
    // One list record of the panel state: names a list does not hold are skipped with their state.
    void Read(TReader* Reader);
    void Write(TWriter* Writer) const;
    // Hands on what the shown frames still hold back, or drops it without Deliver.
    void Flush(bool Deliver = true);

private:
    std::vector<std::unique_ptr<TFieldPropGroup>> FGroups;
    bool FCreated = false;
};

// The lists in the order of the layout file.
enum TPropList : int32_t {
    plGruppe,
    plBild,
    plFlaeche,
    plForm,
    plLinie,
    plGrafik,
    plObjekt,
    plRahmen,
    plMengenText,
    plShape,
    plGrafikText,
    plPassepartout,
    plText,
    plTabelle,
    plStrichcode,
    plCLP_GHS,
    pl2DBarcode,
    plVarText,
    plNWKTabelle,
    plNWKTonne,
    PropListCount
};
inline constexpr int32_t BasePropListCount = plPassepartout + 1;

// The list a field kind shows; PropListCount for a kind without one.
TPropList PropListOf(int32_t FeldType);

// The own messages of the panel: the rich-text frame fits its editor to the field (posted to the
// frame), the main window refreshes "Text-Rechteck bearbeiten" and "Textpfad bearbeiten".
inline constexpr uint32_t MsgRichTextFit = 34774;
inline constexpr uint32_t MsgTextRectChanged = 34775;
inline constexpr uint32_t MsgTextPathChanged = 34776;

// What a frame does for the panel beside showing a field (RegisterFrameService).
enum class TFrameService {
    Quelle,      // the mail-merge data source changed: its source list follows
    Seriendruck, // the mail-merge state changed: its field menus follow (made first if need be)
    RichTextFit, // message MsgRichTextFit: the editor takes the field's width
};

class TFieldProps : public TObject {
public:
    TFieldProps();
    ~TFieldProps() override;

    TFieldPropGroups* List(TPropList Which) const { return FLists[size_t(Which)].get(); }
    QWidget* Owner() const { return FOwner; }
    TFieldPropGroups* Aktuell() const { return FPropGrp_Aktuell; }
    TFeldBasis* AktFeldProps() const { return FAktFeld; }
    const TFeldBasis* OldFeld() const { return FOldFeld.get(); }
    TFraEigenschaften* Host() const { return FHost; }
    void SetHost(TFraEigenschaften* Host) { FHost = Host; }

    // Registers the frames that exist with their factories (frames owned by Owner) and binds the
    // kinds; a second call only changes nothing.
    virtual void CreateGroups(QWidget* Owner);
    // Frees every frame and group frame (the end of the run, or of a test's main window); the lists
    // and their states stay.
    void FreeFrames();

    void ShowProps(TFeldBasis* Feld);
    void ShowPropsClear(bool Editable, bool Grouped);
    // Shows the selection: the current field when exactly one is selected, else the empty state.
    void UpdateProps();
    void UpdateLageGroesse();
    // Records one edit of the current field: undo step against the before-image, new before-image,
    // repaint, modified flag.
    void DoFieldChanged(const QString& Text);

    // The mail-merge data source was made, edited, opened or disconnected: the frames that list the
    // source's columns follow (made first when need be).
    virtual void UpdateQuelle();
    // The mail-merge state changed: the frames that offer merge fields refresh their menus; they are
    // made now when the text frame was not made yet, so a later show finds them current.
    virtual void UpdateSeriendruck();
    // The hint over a text direction the direction frame offers disabled: the frame's default text
    // stays unless the current field is a diagonal-stripe form.
    virtual void GetDisabledText(QString& HintText) const;
    // How many random values the text-effect and dancing-character frames make: the characters of
    // the current field's own text above the blank, at least 4 (4 without a field or text).
    int32_t GetCharCount() const;
    // After an edit that changes the rich-text field's width: posts MsgRichTextFit to the rich-text
    // frame when its list is shown.
    void RichTextRefresh();
    // A service of a registered frame class, run with the frame; services of one kind run in the
    // order registered.
    void RegisterFrameService(const QString& Name, TFrameService Service, std::function<void(QWidget*)> Run);
    // The form type of a form field (the form field's own unit sets it); -1 for anything else.
    std::function<int32_t(const TFeldBasis*)> FormArtHook;

    // The layout file's record: Version and SubVersion of the file being read.
    virtual void Read(TReader* Reader, int32_t Version, int32_t SubVersion);
    virtual void Write(TWriter* Writer) const;

    // The frame of a registered class (made on demand); nil when not registered.
    QWidget* Frame(const QString& Name);
    // Shows TextInfo in the circular and curved text frame (made first if need be), as after the
    // text path was edited on the work area.
    void UpdateTextFormatierung(TTextInfo* TextInfo);
    template <class T>
    T* FrameAs(const char* Name)
    {
        return dynamic_cast<T*>(Frame(QString::fromLatin1(Name)));
    }

    // A kind's own binding: binds the list's frames to the field before position and snap point.
    using TBinding = std::function<void(TFeldBasis* Feld)>;
    void RegisterBinding(int32_t FeldType, TBinding Binding);
    // A frame class with its factory; the factory runs once, on first use.
    void RegisterFrame(const QString& Name, TCreateFrame FrameCreate,
                       std::function<void(QWidget*, bool Deliver)> Flush = {});

    // The current-selection source; the main window's edit helper by default (tests set their own).
    std::function<int32_t()> SelCountHook;
    std::function<TFeldBasis*()> AktFeldHook;

    // Posts one of the main window's own messages (the text path and text rectangle commands are
    // refreshed after an edit); unset without a main window.
    std::function<void(uint32_t Msg)> PostMainMessage;
    // A mail-merge text was changed in the panel.
    TNotifyEvent OnSerTextChanged;
    void DoSerTextChanged(TObject* Sender)
    {
        if (OnSerTextChanged)
            OnSerTextChanged(Sender);
    }

protected:
    virtual void ReadPrograms(TReader* Reader, int32_t Version);
    virtual void WritePrograms(TWriter* Writer) const;
    QWidget* FOwner = nullptr;
    bool FGroupsCreated = false;

private:
    void AddCatalogue(TPropList Which);
    bool AktFeldAlive() const;
    void HideAktuell();
    void BindFeld(TFeldBasis* Feld, TPropList Which);

    TFeldBasis* FAktFeld = nullptr;
    int32_t FAktID = -1;
    std::unique_ptr<TFeldBasis> FOldFeld;
    TFieldPropGroups* FPropGrp_Aktuell = nullptr;
    std::array<std::unique_ptr<TFieldPropGroups>, PropListCount> FLists;
    std::map<int32_t, TBinding> FBindings;
    struct TServiceEntry {
        QString Name;
        TFrameService Service;
        std::function<void(QWidget*)> Run;
    };
    std::vector<TServiceEntry> FServices;
    void RunServices(TFrameService Service, bool Make);
    TFraEigenschaften* FHost = nullptr;
    QPointer<QWidget> FStack;
};

// Registers the frames that exist and the bindings of the kinds they serve (PanelFrames.cpp).
void RegisterPanelFrames(TFieldProps& Props);
// The barcode fields' frames and bindings (PanelBarcodeFrames.cpp).
void RegisterBarcodePanelFrames(TFieldProps& Props);

// The program's panel model (the program's own kinds and lists included).
TFieldProps& FieldProps();
