// The property dialog of a passe-partout, "Eigenschaften des Passepartout-Objektes:": the outer and the
// inner form, the edge, the opening's fill with its picture, the shadow, position and size, and the
// snap point. It follows the field-dialog protocol (FeldDialog.h): the field in the document is
// edited directly, "Zurücksetzen" and "Verwerfen" return to the working copy, and taking the changes
// over records one undo step.
#pragma once

#include "ui/properties/dialogs/FeldDialog.h"

class QMenu;
class TFeldPassepartout;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraPPFormInfo;
class TFraPPFuellung;
class TFraPPRahmenInfos;
class TFraSchatten;

class TDlgFeldPassepartout : public TFeldDialog {
public:
    explicit TDlgFeldPassepartout(QWidget* Parent = nullptr);
    ~TDlgFeldPassepartout() override;

    static bool Execute(TFeldPassepartout* Feld, TPreview* Preview, int32_t PageIndex);
    static TDlgFeldPassepartout* Instance();
    static void FillPassepartoutPageMenu(QMenu* MenuItem);

    TMyTabSheet *TSAeussereForm, *TSInnereForm, *TSRand, *TSFuellung, *TSSchatten, *TSLageGroesse, *TSEinrastpunkt;
    TFraPPFormInfo* FraAeussereForm;
    TFraPPFormInfo* FraInnereForm;
    TFraPPRahmenInfos* FraPPRahmenInfos;
    TFraPPFuellung* FraFuellung;
    TFraSchatten* FraSchatten;
    TFraLageGroesse* FraLageGroesse;
    TFraEinrastpunkt* FraEinrastpunkt;

protected:
    TFeldDialogState& State() override;
    std::unique_ptr<TFeldBasis> CreateOldFeld() override;
    void ShowFeld() override;
    void FeldRestored() override;
    void PlaceFirst() override;

private:
    TFeldPassepartout* OrgFeld() const;
    // The form page's help follows the form its frame shows.
    void FormHelp(TMyTabSheet* Page, const TFraPPFormInfo* Fra);
};
