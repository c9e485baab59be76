/*
 * Draws RTF by loading it into one hidden rich edit, copying the resulting document, laying the
 * copy out at the width of the target rectangle and drawing the lines that fit. Measurements pass
 * through twips, between the caller's dots and the document's units. The shared control holds the
 * text only during a call, so PaintRichText must not be entered again while it runs.
 */
#include "ui/controls/richedit/RichTextPainter.h"

#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichEditRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace {

// Becomes null by itself when the control is destroyed.
QPointer<TMyRichEdit> TheSharedRichEdit;

// The bottom of the last whole line that ends within Height (document units).
qreal FittingHeight(QTextDocument* Document, qreal Height)
{
    // With line ends at 20, 40 and 60 and a Height of 50 the result is 40; if even the first line
    // is too tall it is 0. The 0.01 absorbs rounding in the layout.
    QAbstractTextDocumentLayout* layout = Document->documentLayout();
    qreal bottom = 0;
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        for (int k = 0; lines && k < lines->lineCount(); ++k) {
            const qreal end = box.top() + lines->lineAt(k).rect().bottom();
            if (end > Height + 0.01)
                return bottom;
            bottom = end;
        }
    }
    return bottom;
}

} // namespace

TMyRichEdit* SharedRichEdit()
{
    if (!TheSharedRichEdit) {
        TheSharedRichEdit = new TMyRichEdit;
        TheSharedRichEdit->setAttribute(Qt::WA_TranslucentBackground);
        TheSharedRichEdit->hide();
        // Freed with the application, before the widgets' world goes.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, TheSharedRichEdit.data(), &QObject::deleteLater);
    }
    return TheSharedRichEdit;
}

int32_t PaintRichText(QPainter* Canvas, const QByteArray& Text, const TRect& Rect, uint8_t VAlign,
                      int32_t Resolution)
{
    TMyRichEdit* edit = SharedRichEdit();
    edit->SetFormatedText(Text);
    // Empties the control on the early returns too.
    const auto empty = qScopeGuard([edit] { edit->SetFormatedText(QByteArray()); });
    const QPaintDevice* device = Canvas->device();
    const int32_t lx = device ? device->logicalDpiX() : 96, ly = device ? device->logicalDpiY() : 96;
    // With a resolution the rectangle and the output are in its dots; else in the canvas's pixels.
    const int64_t dpiX = Resolution > 0 ? Resolution : lx, dpiY = Resolution > 0 ? Resolution : ly;
    if (dpiX <= 0 || dpiY <= 0)
        return 0;
    // At 96 dots per inch, 96 dots become 1440 twips.
    const int64_t left = Rect.Left * int64_t(1440) / dpiX, right = Rect.Right * int64_t(1440) / dpiX;
    int64_t top = Rect.Top * int64_t(1440) / dpiY;
    const int64_t bottom = Rect.Bottom * int64_t(1440) / dpiY;
    if (right <= left || bottom <= top)
        return 0;

    // Margin and width are changed on a copy, leaving the shared control's document alone.
    std::unique_ptr<QTextDocument> document(edit->document()->clone());
    document->setDocumentMargin(0);
    document->setTextWidth(RichEditRtf::TwipsToDoc(int32_t(right - left)));
    const qreal fitting = FittingHeight(document.get(), RichEditRtf::TwipsToDoc(int32_t(bottom - top)));
    const int64_t h = RichEditRtf::DocToTwips(fitting);
    // From 0 to 1440 with a text height of 480, centring starts at 480 and bottom alignment at
    // 960.
    if (VAlign == rvaCenter)
        top = (top + bottom - h) / 2;
    else if (VAlign == rvaBottom)
        top = bottom - h;

    Canvas->save();
    const auto restore = qScopeGuard([Canvas] { Canvas->restore(); });
    // Comes before the scaling, which would otherwise enlarge the shift as well.
    Canvas->translate(double(left) * dpiX / 1440, double(top) * dpiY / 1440);
    // Document units are pixels at 96 per inch.
    Canvas->scale(double(dpiX) / 96, double(dpiY) / 96);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, document->textWidth(), fitting);
    context.palette.setColor(QPalette::Text, Qt::black);
    // Cuts off the lines that do not fit and keeps any clip the caller has set.
    Canvas->setClipRect(context.clip, Qt::IntersectClip);
    document->documentLayout()->draw(Canvas, context);
    return int32_t(h * dpiY / 1440);
}
