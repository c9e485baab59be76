// The edit helper: the selection of the workspace and the editing commands on it (copy into an
// internal buffer, cut, paste, duplicate, clone, delete, copy to the clipboard), the status texts of
// the selection, and the positioning commands (alignment to the current field, equal gaps, centring
// in the region, placement at the region's edges, page width and height, keyboard steps). The
// program's subclass (TGA_EditStuff.h) ties moves, sizes and marks to the layout window.
#pragma once

#include "document/fields/FeldBasis.h"
#include "platform/rtl/Object.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TFeldGruppe;
class TFelder;
class TLayer;
class TTimer;

// The current field: the first of the selection, nil when none.
extern TFeldBasis* AktFeld;
// One undo step per mouse drag or per run of keyboard steps; the main window clears them when a new
// drag starts and when Ctrl (moves) or Shift (sizes) is released.
extern bool PosUndoRecorded;
extern bool SizeUndoRecorded;

// How a step is recorded with the undo manager: fields that are new, about to change, or about to
// be deleted. Steps go to GlobalUndoRedo; a hook set here takes them instead (tests).
enum TUndoSchritt : uint8_t { usNeu, usGeaendert, usGeloescht };
using TEditUndoHook = std::function<void(TUndoSchritt Schritt, const QString& Text, const std::vector<TFeldBasis*>&)>;
extern TEditUndoHook EditUndoHook;

// The property panel and the main window as the selection commands reach them; each may stay unset.
struct TEditHelperHooks {
    std::function<void(TFeldBasis*)> ShowProps;
    std::function<void(bool Editable, bool Grouped)> ShowPropsClear;
    // MsgCheckItems to the main window: refresh the enabled commands.
    std::function<void()> CheckItems;
    // True while the shown guide lines have an active line (the status line is then left alone).
    std::function<bool()> GuideLineActive;
};
extern TEditHelperHooks EditHelperHooks;

class TEditHelper : public TObject {
public:
    TEditHelper();
    ~TEditHelper() override;
    TEditHelper(const TEditHelper&) = delete;
    TEditHelper& operator=(const TEditHelper&) = delete;

    // ---- selection and state
    void AddSelBuffer(TFeldBasis* Feld, bool DoClear);
    void DelSelBuffer(TFeldBasis* Feld);
    virtual void ClearSelBuffer();
    bool IsInSelBuffer(const TFeldBasis* Feld) const;
    // Empties the selection through ClearSelBuffer and hands back what was selected.
    std::vector<TFeldBasis*> TakeSelection();
    // The layout's fields are about to be freed: the selection goes as TakeSelection lets it go, and the copy
    // buffer keeps only what stands on its own (a copied group's members are fields of the layout).
    void ForgetLayout();
    int32_t SelCount() const { return static_cast<int32_t>(FSelBuffer.size()); }
    int32_t CopyCount() const { return static_cast<int32_t>(FCopyBuffer.size()); }
    TFeldBasis* GetSelItem(int32_t Index) const { return FSelBuffer.at(static_cast<size_t>(Index)); }
    TFeldBasis* GetCopyItem(int32_t Index) const { return FCopyBuffer.at(static_cast<size_t>(Index)).get(); }
    TFeldBasis* GetAktFeld() const { return FSelBuffer.empty() ? nullptr : FSelBuffer.front(); }
    const std::vector<TFeldBasis*>& SelBuffer() const { return FSelBuffer; }
    void ClearCopyBuffer();
    void SaveSelection(TLayer* Layer) const;
    void RestoreSelection(TLayer* Layer);
    THitArea HitArea(int32_t X, int32_t Y) const;
    // One line "%s: %d" per field type of the selection, in type order.
    QStringList GetSelected() const;
    TFeldGruppe* CreateGruppe();
    void ChangeEnd(bool DoOffset);
    void ChangeEnd();
    void EndSizing();

    // ---- status texts
    void UpdateStatus() const;
    QString SelCountText() const;
    void ShowNoSelectionStatus() const;
    QString SelectedObjekte() const;
    QString AnzahlObjekte() const;

    // ---- commands
    void EditCopy();
    void EditCut();
    void EditPaste(TLayoutBereich* Bereich);
    void EditDuplicate();
    bool EditClone(int32_t Kopien, float FeldAbstand, bool Horizontal, int32_t& Kopiert);
    void EditDelete();
    void DeleteNewField();
    void ClipboardCopy(uint16_t Format);
    void AddUndoPaste();

    // ---- undo and redo of steps on several fields (the restored fields become the selection)
    void UndoGroupNew();
    void UndoGroupChanged();
    void UndoGroupDeleted();
    void UndoFldGroupGrouped();
    void RedoGroupNew();
    void RedoGroupChanged();
    void RedoGroupDeleted();
    void RedoFldGroupRemoved();

    // ---- positioning (EditStuffPos.cpp)
    void GruppeHLeft();
    void GruppeHCenter();
    void GruppeHRight();
    void GruppeVTop();
    void GruppeVCenter();
    void GruppeVBottom();
    void GruppeBreite();
    void GruppeHoehe();
    void GruppeHCentered();
    void GruppeVCentered();
    void GruppeHSame();
    void GruppeVSame();
    void PosBereichLeft(bool Shift);
    void PosBereichHCenter(bool Shift);
    void PosBereichRight(bool Shift);
    void PosBereichTop(bool Shift);
    void PosBereichVCenter(bool Shift);
    void PosBereichBottom(bool Shift);
    void PosBereichHAuto();
    void PosBereichVAuto();
    void ChangeSelWidth(float W);
    void ChangeSelHeight(float H);
    // Keyboard steps: DirX and DirY each -1, 0 or 1.
    void ChangePos(int32_t DirX, int32_t DirY);
    void ChangeSize(int32_t DirX, int32_t DirY);

    // ---- virtual operations
    virtual void BreiteWieSeite();
    virtual void ChangeAngle(double NewRotate) = 0;
    virtual void ChangeField(TFeldBasis* Feld) = 0;
    virtual void ChangePos(float dx, float dy, bool ShiftKey, bool Undo, bool CanFlip) = 0;
    virtual void ChangeSize(float dx, float dy, bool Undo) = 0;
    virtual void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool ShiftKey, bool AllowRotate,
                            bool CanFlip) = 0;
    virtual void EditFeld(TFeldBasis* Feld) = 0;
    virtual void HoeheWieSeite();
    virtual void ShowMarks() = 0;

protected:
    std::vector<TFeldBasis*> FSelBuffer;
    std::unique_ptr<TTimer> FTimer;

private:
    // Clears the selection, lets the manager restore into it, and optionally makes its first field
    // the current one.
    template <class F>
    void UndoRedoStep(F&& Step, bool SetAkt);
    void DropOtherPageSelection(const TFeldBasis* Feld);
    void CloneOneField(TFeldBasis* Feld, int32_t Kopien, float FeldAbstand, bool Horizontal, int32_t& Kopiert,
                       bool& Result, std::vector<TFeldBasis*>& Kopien2);
    // Alignment to AktFeld: one value read from it and written to the others.
    void AlignToAkt(const QString& Text, float (TFeldBasis::*Get)() const, void (TFeldBasis::*Put)(float));
    void Centered(const QString& Text, bool Horizontal);
    void SameGap(const QString& Text, bool Horizontal);
    // Records the selection's fields of AktFeld's region and applies Apply to them.
    void PosBereich(const QString& Einzeln, const QString& Mehrere, const std::function<void(TFeldBasis*)>& Apply,
                    bool OnlyAktBereich);

    std::vector<std::unique_ptr<TFeldBasis>> FCopyBuffer;
};

// Records a step with the undo manager when one is hooked in.
void AddUndo(TUndoSchritt Schritt, const QString& Text, const std::vector<TFeldBasis*>& Felder);
// The document's field list.
TFelder* EditFelder();

// The program's edit helper (a TTGAEditHelper), made on first use.
TEditHelper* GlobalEditHelper();
void FreeGlobalEditHelper();
