// "Füllung bearbeiten:": the modal dialog in which the user edits one fill description: its
// background fill, the fill of the pattern's elements, the pattern (one page per kind, the tiles with
// a page per tile kind) and the structure laid over it, all shown in a large preview.
//
// A run edits working copies: one fill of every kind for the background and for the elements, one
// pattern of every kind, one tile of every kind. Switching pages discards nothing; OK stores the kind
// of the active page, Cancel leaves the description as it was. Execute runs the program-wide form
// modally; Begin and Finish are the two halves of a run around the modal loop, for tests and callers
// that drive the form themselves.
#pragma once

#include "fills/FillBasic.h"
#include "fills/PatternBasic.h"
#include "fills/tiles/PatternTile.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
class QWidget;
class TDataComboBox;
class TExpandBox;
class TExtDialog;
class TFillInfo;
class TFraFuellung;
class TImgButton;
class TImgSpeedBtn;
class TInfoLabel;
class TKalCheckPanel;
class TLayoutBereich;
class TMyPageControl;
class TMyTabSheet;
class TPatternCircles;
class TPatternFill;
class TPatternFlower;
class TPatternRauten;
class TPatternRays;
class TPatternStar;
class TPatternStripes;
class TPatternTartan;
class TPatternTiles;
class TPatternVichy;
struct TVichySequence;
class TPatternXmasStar;
class TStruktur;
class TStrukturGrid;

class TDlgFuellung : public QDialog, public TObject {
public:
    explicit TDlgFuellung(QWidget* Parent = nullptr);
    ~TDlgFuellung() override;

    // True when the user left with OK; FillInfo then holds the edited fill. Bereich is the label
    // region whose fill is edited, or nil for a field's fill. DoFill is never touched.
    static bool Execute(TFillInfo* FillInfo, TLayoutBereich* Bereich);
    // The program-wide form, made on first use.
    static TDlgFuellung* Instance();

    void Begin(TFillInfo* FillInfo, TLayoutBereich* Bereich);
    // Ends a run: true (and the description updated) for OK; the working copies are freed either way.
    bool Finish(int32_t ModalResult);

    // ---- what a run works on
    TFillType FillBGType() const { return FFillBGType; }
    TFillType FillPFType() const { return FFillPFType; }
    TPatternType PatternType() const { return FPatternType; }
    TPatternTileType TileType() const { return FTileType; }
    TStruktur* Structure() const { return FStructure; }
    bool DrawStructure() const { return FDrawStructure; }
    TPatternBasic* WorkingPattern(TPatternType Type) const;
    TPatternTileBasic* WorkingTile(TPatternTileType Type) const;
    TFillBasic* WorkingBG(TFillType Type) const;
    TFillBasic* WorkingPF(TFillType Type) const;

    // Makes the page of Type the active pattern page (as the user's click on its tab).
    void ShowPatternPage(TPatternType Type);
    void ShowTilePage(TPatternTileType Type);
    TMyTabSheet* PatternPage(TPatternType Type) const;
    TMyTabSheet* TilePage(TPatternTileType Type) const;
    // The structure of grid column Index becomes the chosen one.
    void SelectStructure(TStruktur* S);
    // Adds a picture file to the structure library (copied into the structures folder when it lies
    // elsewhere) and selects it.
    void AddStructureFile(const QString& FileName);
    void BtnStrukturAddClick();
    // A band frame's delete button: asks "Löschen?" and, on Yes, deletes the band once the click is over.
    void TartanBandDeleteClick(int32_t Index);

    // Paints the preview: checkerboard, background, pattern, structure, at 0.4 pixel per tenth of a
    // millimetre.
    void PaintPreview(QPainter& Canvas, const QRect& Rect);
    void RepaintPreview();

    // ---- the form's parts
    TMyPageControl* PCFuellung;
    TMyTabSheet *TSBGFuellung, *TSMusterFuellung;
    TFraFuellung *FraBGFuellung, *FraPFFuellung;
    TKalCheckPanel* CPStruktur;
    TStrukturGrid* SGStruktur;
    TImgSpeedBtn* BtnStrukturAdd;
    TInfoLabel* TxtKeineStrukturen;
    TDataComboBox* CBMuster;
    TMyPageControl* PCMuster;
    TMyPageControl* PCKacheln;
    QWidget* Preview;
    TImgButton *BtnOK, *BtnCancel, *BtnHelp;
    std::unique_ptr<TExtDialog> DlgDeleteTartanBand;

    // Per page: writes the working object into the page's controls (run once per Begin).
    struct TPageLoader {
        TPatternType Type;
        int32_t Tile; // -1 for pattern pages
        std::function<void()> Load;
    };
    // The pages' builders add their controls here; public so that each page's unit can reach it.
    TMyTabSheet* AddPatternPage(TPatternType Type, const QString& Caption, int32_t HelpContext);
    TMyTabSheet* AddTilePage(TPatternTileType Type, const QString& Caption, int32_t HelpContext);
    void AddLoader(TPatternType Type, int32_t Tile, std::function<void()> Load);
    // An expand box that edits Fill() of the current working object; Opened sets the popup's extra
    // check boxes, Changed reads them back.
    TExpandBox* AddElementFillBox(QWidget* Parent, const QString& Name, std::function<TPatternFill*()> Fill,
                                  bool MultiColor, bool RandomColors, const QString& ExtColorText = {},
                                  std::function<void()> Opened = {}, std::function<void()> Changed = {});
    bool Updating() const { return FUpdating; }
    // The stripe rows of one direction of the Vichy page in List, named after Noun ("Horizontaler
    // Streifen 1 …"); the returned function builds them anew from the working pattern.
    std::shared_ptr<std::function<void()>> VichyStripeRows(QWidget* List, const QString& Noun,
                                                           std::function<TVichySequence&()> Sequence);

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void BuildForm();
    void BuildRepeatPages();
    void BuildStripePages();
    void BuildRayPages();
    void BuildDotPages();
    void BuildTartanPage();
    void BuildTexturePage();
    void TartanRebuild();
    void TartanAddSheet(int32_t Index);
    void TartanRebind();
    void TartanChanged();
    void TartanAddBand();
    void TartanDeleteBand(int32_t Index);
    void BuildClothPages();
    void BuildTilePages();
    void PCMusterChange();
    void PCKachelnChange();
    void FillStructureGrid();
    void FreeWorking();

    bool FBuilt = false;
    bool FUpdating = false;
    TFillInfo* FFillInfo = nullptr;
    TFillType FFillBGType = ftNone;
    std::array<std::unique_ptr<TFillBasic>, 5> FFillBG; // by TFillType; [ftNone] stays empty
    TFillType FFillPFType = ftNone;
    std::array<std::unique_ptr<TFillBasic>, 5> FFillPF;
    TPatternType FPatternType = ptNone;
    std::array<std::unique_ptr<TPatternBasic>, 16> FPatterns; // by TPatternType; kinds without a page stay empty
    TPatternTileType FTileType = pttRechteck;
    std::array<std::unique_ptr<TPatternTiles>, 6> FTiles;
    bool FDrawStructure = false;
    TStruktur* FStructure = nullptr;
    bool FPainting = false;
    std::array<TMyTabSheet*, 16> FPatternPages{};
    std::array<TMyTabSheet*, 6> FTilePages{};
    std::vector<TPageLoader> FLoaders;
    struct TTartanPage;
    std::shared_ptr<TTartanPage> FTartan;

public:
    // The working objects by kind, typed (valid during a run).
    TPatternFlower* FPatternFlower() const;
    TPatternStar* FPatternStar() const;
    TPatternCircles* FPatternCircles() const;
    TPatternRays* FPatternRays() const;
    TPatternStripes* FPatternStripes() const;
    TPatternVichy* FPatternVichy() const;
    TPatternTartan* FPatternTartan() const;
    TPatternRauten* FPatternRauten() const;
    TPatternXmasStar* FPatternXmasStar() const;
};
