/*
 * Holds the user prompts as function-local statics returned by reference, so assigning to the
 * result replaces the prompt for later calls.
 */
#include "fills/ui/FillUiHooks.h"

#include "ui/controls/panels/ColorDlg.h"

#include <QFileDialog>

std::function<bool(TColor& Color, uint8_t& Alpha)>& FillAskColor()
{
    static std::function<bool(TColor&, uint8_t&)> ask = [](TColor& Color, uint8_t& Alpha) {
        return TDlgColors::Execute(Color, Alpha);
    };
    return ask;
}

std::function<QString(const QString& StartFolder, const QString& Title)>& FillAskPictureFile()
{
    static std::function<QString(const QString&, const QString&)> ask = [](const QString& StartFolder,
                                                                            const QString& Title) {
        return QFileDialog::getOpenFileName(nullptr, Title, StartFolder,
                                            QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.gif)"));
    };
    return ask;
}

void AskBoxColor(TObject*, uint32_t& Color, uint8_t& Alpha, bool& Changed)
{
    // The prompt works on copies, so a cancelled dialog leaves the box's colour and opacity as
    // they were, whatever it wrote to its arguments.
    TColor c = Color;
    uint8_t a = Alpha;
    Changed = FillAskColor()(c, a);
    if (Changed) {
        Color = c;
        Alpha = a;
    }
}
