// The segment frame's parts in the decorative frame kind's description: the main window's command
// that opens the tool window on a frame of its own, and the tool window with its two segment editors
// in the dialog check.
#include "pictures/ImageInfos.h"
#include "pictures/PictureBytes.h"
#include "platform/gdiplus/Image.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/dialogs/ExtendedForms.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/segmentframe/Frame_SR_Ecke.h"
#include "ui/properties/segmentframe/Frame_SR_Seite.h"
#include "ui/properties/segmentframe/SegmentRahmenDlg.h"

#include <QApplication>
#include <QPainter>

#include <utility>
#include <vector>

namespace {

// A segment frame with a picture (a border of two colours round a light middle), so that rulers and
// cells are laid out and every segment shows a part of it.
std::shared_ptr<TSegmentRahmen> FramedPicture()
{
    auto rahmen = std::make_shared<TSegmentRahmen>();
    QImage bild(120, 90, QImage::Format_ARGB32);
    bild.fill(QColor(250, 240, 200));
    {
        QPainter p(&bild);
        p.setPen(QPen(QColor(120, 40, 20), 12));
        p.drawRect(bild.rect().adjusted(6, 6, -7, -7));
        p.setPen(QPen(QColor(30, 90, 160), 3));
        p.drawRect(bild.rect().adjusted(16, 16, -17, -17));
        p.drawLine(0, 0, 119, 89);
    }
    TGPBitmap bitmap(bild);
    TImageInfos picture;
    picture.SetMemImage(PngBytes(&bitmap));
    rahmen->SetImageInfos(&picture);
    // Five sections and five segments each way, so that every side segment is one the user can open.
    rahmen->SetHorzAufteilung(srqaABCDE);
    rahmen->SetVertAufteilung(srqaABCDE);
    rahmen->SetSegmentCols(5);
    rahmen->SetSegmentRows(5);
    return rahmen;
}

// A window of the check built on a framed picture of its own, which lives as long as the window.
template <class TMake>
TFieldKindDialog OnFramedPicture(const char* Name, TMake Make)
{
    TFieldKindDialog entry;
    entry.Name = QString::fromLatin1(Name);
    entry.Build = [Make](TFelder*, QWidget*) {
        auto rahmen = FramedPicture();
        TBuiltDialog built;
        built.Window = Make(rahmen.get());
        built.Context = std::move(rahmen);
        return built;
    };
    return entry;
}

} // namespace

void RegisterSegmentRahmen(TFieldKind& Kind)
{
    // Registering again replaces the command; the caller sets the windows anew each time.
    // The segment frame button of the main window's position bar ("BtnTest"): the tool starts with the
    // defaults each time, and its frame belongs to no layout.
    const QString button = QStringLiteral("BtnTest");
    std::erase_if(Kind.Commands, [&button](const TFieldCommand& C) { return C.Name == button; });
    Kind.Commands.push_back({button, [] {
                                 TSegmentRahmen rahmen;
                                 TDlgSegmentRahmen::Execute(&rahmen, QApplication::activeWindow());
                             }});

    TFieldKindDialog dialog = OnFramedPicture("DlgSegmentRahmen", [](TSegmentRahmen* Rahmen) {
        auto dlg = std::make_unique<TDlgSegmentRahmen>();
        dlg->Begin(Rahmen);
        return dlg;
    });
    dialog.Walk = [](QWidget* Window, const TDialogLook& Look) {
        // The editor of each corner and side segment, in its balloon beside the cell.
        auto* dlg = static_cast<TDlgSegmentRahmen*>(Window);
        QString state;
        dlg->BalloonDialog1->OnBalloonShown = [&](TBalloonForm* Balloon) {
            Look(state, Balloon);
            Balloon->reject();
        };
        for (const auto& [col, row] : {std::pair{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {0, 2}, {0, 3}, {4, 2}, {2, 4}, {4, 4}}) {
            state = QStringLiteral("Segment %1,%2").arg(col).arg(row);
            dlg->OpenSegmentEditor(col, row);
        }
        // The frame as the program's command starts it: three segments a side under the default
        // divisions, where the middle cells fit their tiles and the frame stands in the preview's middle.
        for (TDataComboBox* division : {dlg->CBHorzAufteilung, dlg->CBVertAufteilung}) {
            division->SelectByData(srqaABC);
            division->OnSelect(division);
        }
        for (TIntInput* count : {dlg->IIHorzSegmente, dlg->IIVertSegmente}) {
            count->ApplyValue(3);
            count->OnChangeValue(count);
        }
        Look(QStringLiteral("Drei Segmente je Seite"), Window);
        for (const auto& [col, row] : {std::pair{2, 0}, {0, 2}}) {
            state = QStringLiteral("Drei Segmente je Seite, Segment %1,%2").arg(col).arg(row);
            dlg->OpenSegmentEditor(col, row);
        }
        // Five segments down the sides under the three strips: the cells beside the middle one draw
        // its section, and their editor shows it.
        dlg->IIVertSegmente->ApplyValue(5);
        dlg->IIVertSegmente->OnChangeValue(dlg->IIVertSegmente);
        Look(QStringLiteral("Fünf Segmente links und rechts unter drei Streifen"), Window);
        state = QStringLiteral("Fünf Segmente links und rechts unter drei Streifen, Segment 0,1");
        dlg->OpenSegmentEditor(0, 1);
        dlg->BalloonDialog1->OnBalloonShown = nullptr;
    };
    Kind.CatalogueDialogs.push_back(std::move(dialog));
    Kind.CatalogueDialogs.push_back(OnFramedPicture("FraSR_Ecke", [](TSegmentRahmen* Rahmen) {
        auto frame = std::make_unique<TFraSR_Ecke>();
        frame->SetInfos(Rahmen, Rahmen->CornerTR());
        return frame;
    }));
    Kind.CatalogueDialogs.push_back(OnFramedPicture("FraSR_Seite", [](TSegmentRahmen* Rahmen) {
        auto frame = std::make_unique<TFraSR_Seite>();
        frame->SetInfos(Rahmen, Rahmen->TopSegments()[0].get(), Rahmen->BottomSegments()[0].get());
        return frame;
    }));
}
