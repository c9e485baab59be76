// A label page with one 100 × 50 mm region shown in a layout window at 100 % (tenths of a millimetre
// as sheet units), with the program's painter, edit helper and mouse on it, and a record of the undo
// steps the editing makes.
#pragma once

#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/LayoutSeite.h"
#include "foundation/settings/Zentral.h"
#include "workspace/Hilfslinien.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/TGA_PaintingStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

// One label page; named apart from TestSeitenLayout.h's layout, which shares this test program.
class TFixtureLayout : public TLayoutBasis {
public:
    // Builds from the outside in: the sheet with number 0, its page, then the page's region, which
    // gets its size before it joins the page. At ten units per millimetre, 1000 by 500 units is
    // the 100 × 50 mm region. The layout registers itself as the document layout last, once the
    // page is complete.
    TFixtureLayout()
    {
        SetDefault();
        TLayoutBlatt* blatt = AddBlattArt(0);
        auto* seite = new TLayoutSeite(nullptr, this, blatt, 0, QStringLiteral("Etikett 1"));
        blatt->AddSeite(seite);
        seite->SetDefaultValues();
        auto* bereich = new TLayoutBereich(0, seite, 0, QString(), QStringLiteral("Etikett"));
        bereich->ChangeSize(1000, 500);
        seite->AddBereich(bereich);
        SetDocumentLayout(this);
    }
    // Withdraws the registration made in the constructor, so the global never points at a
    // destroyed layout.
    ~TFixtureLayout() override { SetDocumentLayout(nullptr); }
    TLayoutBasis* Clone() const override { return nullptr; }
    // Nr counts from one while GetBereich counts from zero: Nr 1 asks for index 0 on sheet 0.
    TLayoutBereich* GetBereichAlt(int32_t Nr) const override { return GetBereich(0, Nr - 1, 0); }
    // The unchecked cast holds because the constructor puts a TLayoutSeite on the sheet as its
    // first page.
    TLayoutSeite* Seite() const { return static_cast<TLayoutSeite*>(GetSeite(0)); }
};

// Keeps the IDs of the fields, not their pointers, so a step can still be compared after its
// fields are deleted.
struct TUndoStep {
    TUndoSchritt Schritt;
    QString Text;
    std::vector<int32_t> IDs;
};

// The unique_ptr members are owned here; helper and bereich are borrowed, from the global edit
// helper and from layout.
struct WorkspaceFixture : ::testing::Test {
    TTGAFelder felder{nullptr};
    std::unique_ptr<TFixtureLayout> layout;
    std::unique_ptr<TLayoutWindow> window;
    std::unique_ptr<TTGAPainter> painter;
    std::unique_ptr<TLayoutMouse> mouse;
    TTGAEditHelper* helper = nullptr;
    TLayoutBereich* bereich = nullptr;
    std::vector<TUndoStep> undo;

    void SetUp() override
    {
        RegisterFeldFlaeche();
        RegisterFeldGruppe();
        RegisterSeitenHilfen();
        // Set before the layout is built and cleared after it is destroyed, so the field list can
        // be reached for the layout's whole life.
        GlobalFelderHook = [this] { return &felder; };
        layout = std::make_unique<TFixtureLayout>();
        bereich = layout->GetBereich(0, 0, 0);
        SetAktLayers(layout->Seite()->Layers());
        AktSeite = layout->Seite();
        AktBereich = bereich;
        window = std::make_unique<TLayoutWindow>();
        window->SetPrinterPage(false);
        window->SetPrintScale(10);
        window->SetCentered(false);
        window->resize(600, 420);
        // Height comes first: the sheet is 140 mm high and 220 mm wide, which leaves room around
        // the region.
        window->SetUserSize(140, 220, 0, 0);
        window->show();
        painter = std::make_unique<TTGAPainter>(window.get());
        SetGlobalPainter(painter.get());
        window->OnPaint = [this](TObject*) { painter->Paint(false); };
        helper = GlobalTGAEditHelper();
        helper->LWPreview = window.get();
        mouse = std::make_unique<TLayoutMouse>(window.get(), helper, painter.get());
        // The three mouse callbacks pass events on unchanged, so a test that sends Qt events to
        // the preview goes through the same path as a user's mouse.
        window->OnLayoutMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
            mouse->MouseDown(b, s, x, y);
        };
        window->OnLayoutMouseMove = [this](TObject*, TShiftState s, int32_t x, int32_t y) {
            mouse->MouseMove(s, x, y);
        };
        window->OnLayoutMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
            mouse->MouseUp(b, s, x, y);
        };
        EditUndoHook = [this](TUndoSchritt s, const QString& t, const std::vector<TFeldBasis*>& f) {
            std::vector<int32_t> ids;
            for (const TFeldBasis* feld : f)
                ids.push_back(feld->ID());
            undo.push_back({s, t, ids});
        };
        // These are globals that an earlier test may have changed; each test starts from the same
        // values.
        LayoutModified = false;
        MoveSizeStep = 10;
    }
    // Hooks and globals that refer to this fixture are cleared before what they refer to goes.
    // Mouse, painter and window are released in the reverse order of their creation, because each
    // was built with a pointer to the later ones.
    void TearDown() override
    {
        EditUndoHook = nullptr;
        FreeGlobalEditHelper();
        SetGlobalPainter(nullptr);
        mouse.reset();
        painter.reset();
        window.reset();
        AktBereich = nullptr;
        AktSeite = nullptr;
        AktFeld = nullptr;
        SetAktLayers(nullptr);
        ZoomThread().Clear();
        felder.ClearList();
        layout.reset();
        GlobalFelderHook = nullptr;
    }

    // Adds a field in the current layer, by default 100 by 100 units, a 10 mm square. Position
    // modes, size and position are set first, because RecalcRects derives the field's rectangles
    // from them.
    TFeldFlaeche* Flaeche(float X, float Y, float W = 100, float H = 100)
    {
        auto* f = new TFeldFlaeche(bereich, nullptr, 0, 0);
        f->SetIstNeu(false);
        f->PutRelXPos(rxpAbsolut);
        f->PutRelYPos(rypAbsolut);
        f->SetWidth(W);
        f->SetHeight(H);
        f->SetPosX(X);
        f->SetPosY(Y);
        AktLayer()->AddFeld(f);
        f->RecalcRects();
        return f;
    }
    TGitter* Gitter() const { return static_cast<TGitter*>(layout->Seite()->Gitter()); }

    // A real mouse event at a sheet position (tenths of a millimetre) of the preview.
    void Send(QEvent::Type Type, int32_t X, int32_t Y, Qt::MouseButtons Buttons,
              Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        // The preview's own transform turns sheet units into widget pixels, so callers need not
        // know zoom or margins. Qt names no causing button for a move; the held ones are in
        // Buttons. On release Buttons is empty while the button is still the left one. sendEvent
        // delivers at once, so the effects can be checked on return.
        TPreview* p = window->Preview();
        const QTransform t = p->SheetTransform();
        const QPointF at = t.map(QPointF(X, Y));
        const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(Type, at, p->mapToGlobal(at), button, Buttons, Mods);
        QApplication::sendEvent(p, &e);
    }
    void Drag(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, Qt::KeyboardModifiers Mods = Qt::NoModifier,
              int32_t Steps = 4)
    {
        Send(QEvent::MouseButtonPress, X0, Y0, Qt::LeftButton, Mods);
        // Multiplying before dividing makes the last move land exactly on the end point: from 0 to
        // 100 in four steps gives 25, 50, 75 and 100.
        for (int32_t i = 1; i <= Steps; ++i)
            Send(QEvent::MouseMove, X0 + (X1 - X0) * i / Steps, Y0 + (Y1 - Y0) * i / Steps, Qt::LeftButton, Mods);
        Send(QEvent::MouseButtonRelease, X1, Y1, Qt::NoButton, Mods);
    }
    // grab renders the window synchronously, so painting is finished when the image is returned.
    QImage Grab() { return window->grab().toImage(); }
};
