/*
 * Lets the user turn a text file into the data source of the mail merge, through a modal wizard of
 * four pages. Execute builds the dialog, whose constructor reads the start of the file, guesses
 * encoding and layout and presets the buttons. Delimited files go from page 0 over 2 to 3,
 * fixed-width files from 0 over 1 to 3. FText and FLines hold what was read, FBreaks, FSeparator
 * and FQuote the current choices, and row 0 of the grid SGTrenner the field names. SetupSource
 * hands these to SeriendruckInfo() after the dialog is accepted, so cancelling leaves the source
 * as it was.
 */
#include "variables/TextImportDlg.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "variables/SDRecordFile.h"
#include "variables/Seriendruck.h"
#include "variables/TextFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Help topics of the four pages.
constexpr int32_t kHelpTopics[4] = {306, 304, 305, 303};
// The memo and the preview grids show the start of a long file, and only that start is read; the source reads all
// of it when the wizard is finished.
constexpr int kPreviewLines = 1000;
// A second bound beside the line count, 2 MiB, for files with few or no line breaks.
constexpr int64_t kPreviewBytes = 2 * 1024 * 1024;
// A line or value of the previews shows at most this many characters; the rest of it is read all the same.
constexpr qsizetype kPreviewColumns = 500;
// Pixels at the top of the box that belong to the ruler; text starts below them and is clipped
// there.
constexpr int kRulerHeight = 25;
// The role of a name cell that holds the name as read when the cell shows it otherwise.
constexpr int kNameRole = Qt::UserRole + 1;
// The x pixel of the first shown column. Drawing and hit testing both use it, so letters, ticks
// and breaks line up.
constexpr int kTextLeft = 2;

// Courier New, with a monospaced family of the control pictures after it, so that a sign for a control
// character takes one column as every letter does.
QFont FixedFont()
{
    QFont font(QStringLiteral("Courier New"), 10);
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// The sign that shows a character of the file that has no picture of its own: a control character as
// its picture ("␀" for NUL, "␡" for DEL), any other unprintable one as "�". A TAB stays, as it
// shows as room; every other character is itself.
QChar ShownChar(QChar C)
{
    const char16_t u = C.unicode();
    if (u == u'\t')
        return C;
    // The control pictures stand in the same order as the control characters, so adding the code
    // is enough: 0x1B becomes 0x241B.
    if (u < 0x20)
        return QChar(char16_t(0x2400 + u));
    if (u == 0x7F)
        return QChar(char16_t(0x2421));
    if (u >= 0x80 && u < 0xA0)
        return QChar(char16_t(0xFFFD));
    // Halves of surrogate pairs pass unchanged too, so a pair survives the replacement character
    // by character.
    return C;
}

// Count characters of Line from From on as the previews show them (ShownChar).
QString ShownText(const QString& Line, qsizetype From, qsizetype Count)
{
    // A start beyond the end of the line gives an empty text, which is what short lines need when
    // the box is scrolled to the right.
    QString shown = Line.mid(From, Count);
    // One character is replaced by exactly one, so column positions in the shown text are those of
    // the file.
    for (QChar& c : shown)
        c = ShownChar(c);
    return shown;
}

// A line or value as the memo and the grids show it: its first kPreviewColumns characters, a longer
// one ending in "…".
QString PreviewText(const QString& Line)
{
    if (Line.size() <= kPreviewColumns)
        return ShownText(Line, 0, kPreviewColumns);
    // The cut never parts a surrogate pair.
    const qsizetype kept = Line[kPreviewColumns - 2].isHighSurrogate() ? kPreviewColumns - 2 : kPreviewColumns - 1;
    // A line of 600 characters gives 499 of them and the ellipsis, 500 in all; with a high
    // surrogate at index 498 it gives 498 and the ellipsis.
    return ShownText(Line, 0, kept) + QChar(0x2026);
}

} // namespace

// The fixed-width page: ruler, lines and the red column breaks, which the mouse sets, moves and deletes.
class TFixedWidthBox : public QWidget {
public:
    explicit TFixedWidthBox(TFrmTextImport* Owner) : QWidget(Owner), FOwner(Owner)
    {
        setObjectName(QStringLiteral("PBFesteBreite"));
        setMinimumSize(400, 200);
        DimWhenSwitchedOff(this); // it paints its own ground, ruler and text
        // Move events now arrive without a pressed button as well; mouseMoveEvent ignores them
        // unless a break is being dragged.
        setMouseTracking(true);
        const QFontMetrics fm(FixedFont());
        // At least 1, because PosAt and paintEvent divide by it and the ruler loop ends only if
        // each column moves x to the right.
        CharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('X')));
        CharHeight = std::max(1, fm.height());
    }

    int32_t CharWidth;
    int32_t CharHeight;
    // The first column shown. Breaks are stored in columns of the file and shifted by this value
    // only when drawn or hit.
    int32_t HOffset = 0;
    // Index in FLines of the topmost line shown.
    int32_t VOffset = 0;

    // The x pixel of a character boundary.
    int32_t BoundaryX(int32_t Pos) const { return kTextLeft + (Pos - HOffset) * CharWidth; }
    // The boundary nearest to x, counted from the start of the lines.
    int32_t PosAt(int32_t X) const
    {
        // With CharWidth 8 and HOffset 10, x = 30 gives (30 - 2) / 8 = 3.5, rounded to 4, hence
        // position 14. Rounding instead of truncating lets a click hit a break from either side.
        const double p = double(X - kTextLeft) / CharWidth;
        // A drag can leave the widget on the left, where the sum may turn negative; such positions
        // count as 0.
        return std::max(0, int32_t(std::lround(p)) + HOffset);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.fillRect(QRect(0, kRulerHeight, width(), height() - kRulerHeight), Qt::white);
        // Ruler: a tick per column, longer every fifth, the number above every tenth.
        QFont ruler(QStringLiteral("Arial"), 8);
        p.setFont(ruler);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, kRulerHeight - 2, width(), kRulerHeight - 2);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, kRulerHeight - 1, width(), kRulerHeight - 1);
        p.setPen(Qt::black);
        for (int32_t col = HOffset; BoundaryX(col) < width(); ++col) {
            const int32_t x = BoundaryX(col);
            const int32_t len = col % 5 == 0 ? 6 : 3;
            p.drawLine(x, kRulerHeight - 2 - len, x, kRulerHeight - 2);
            if (col % 10 == 0 && col != 0) {
                const QString s = QString::number(col);
                const int32_t w = p.fontMetrics().horizontalAdvance(s);
                p.drawText(x - w / 2, kRulerHeight - 10, s);
            }
        }
        // Keeps the text out of the ruler.
        p.setClipRect(QRect(0, kRulerHeight, width(), height() - kRulerHeight));
        p.setFont(FixedFont());
        const QFontMetrics fm(p.font());
        // drawText takes the baseline, so the first one lies one ascent below the ruler, and y
        // minus the ascent is the top of a line in the loop below.
        int32_t y = kRulerHeight + fm.ascent();
        // Only the columns that show are drawn, however long a line is.
        const qsizetype columns = width() / CharWidth + 2;
        for (int i = VOffset; i < FOwner->FLines.size() && y - fm.ascent() < height(); ++i) {
            p.drawText(kTextLeft, y, ShownText(FOwner->FLines[i], HOffset, columns));
            y += CharHeight;
        }
        // The triangles of the breaks lie inside the ruler, from y 17 to 21, and would be clipped
        // away otherwise.
        p.setClipping(false);
        p.setPen(Qt::red);
        p.setBrush(Qt::red);
        for (int32_t b : FOwner->FBreaks) {
            const int32_t x = BoundaryX(b);
            p.drawLine(x, kRulerHeight - 6, x, height());
            const QPoint tri[3] = {QPoint(x - 3, kRulerHeight - 8), QPoint(x + 3, kRulerHeight - 8),
                                   QPoint(x, kRulerHeight - 4)};
            p.drawPolygon(tri, 3);
        }
        // During a drag the red line stays at the old place, as FBreaks is written only on
        // release; the grey line shows where the break would land.
        if (FMoving >= 0) {
            p.setPen(QPen(Qt::gray, 3));
            const int32_t x = BoundaryX(FMovePos);
            p.drawLine(x, kRulerHeight, x, height());
        }
    }

    // A press on an existing break starts a drag, a press anywhere else inserts a new break at the
    // nearest boundary.
    void mousePressEvent(QMouseEvent* Event) override
    {
        if (Event->button() != Qt::LeftButton)
            return;
        auto& breaks = FOwner->FBreaks;
        const int32_t pos = PosAt(int32_t(Event->position().x()));
        // Remembered for mouseDoubleClickEvent, which follows this press and deletes the break
        // found here. A double click on a bare position thus adds a break and removes it again.
        FPicked = pos;
        const auto it = std::find(breaks.begin(), breaks.end(), pos);
        if (it != breaks.end()) {
            FMoving = int32_t(it - breaks.begin());
            FMovePos = pos;
            // The limits are exclusive. With breaks 5, 12 and 20, picking 12 gives FMoving 1, FLow
            // 5 and FHigh 20, so it can land on 6 to 19. The first break is bounded by 0, the last
            // has no upper neighbour.
            FLow = FMoving > 0 ? breaks[size_t(FMoving - 1)] : 0;
            FHigh = FMoving + 1 < int32_t(breaks.size()) ? breaks[size_t(FMoving + 1)]
                                                          : std::numeric_limits<int32_t>::max();
        } else {
            // Keeps FBreaks in ascending order, on which SplitFixed and the drag limits rely. A
            // duplicate cannot arise here, as the position was not found above.
            breaks.insert(std::upper_bound(breaks.begin(), breaks.end(), pos), pos);
        }
        update();
    }

    // Changes only the target FMovePos. A pointer beyond a neighbour leaves the last valid target
    // in place.
    void mouseMoveEvent(QMouseEvent* Event) override
    {
        if (FMoving < 0)
            return;
        const int32_t pos = PosAt(int32_t(Event->position().x()));
        // A break stays strictly between its neighbours.
        if (pos > FLow && pos < FHigh && pos != FMovePos) {
            FMovePos = pos;
            update();
        }
    }

    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        if (Event->button() != Qt::LeftButton || FMoving < 0)
            return;
        // The target was held strictly between the neighbours, so the list stays sorted without
        // sorting it again.
        FOwner->FBreaks[size_t(FMoving)] = FMovePos;
        FMoving = -1;
        update();
    }

    // Qt sends this event in place of the second press, so nothing is inserted or picked up a
    // second time. If the first click dragged the break elsewhere, FPicked no longer matches and
    // nothing is deleted.
    void mouseDoubleClickEvent(QMouseEvent* Event) override
    {
        if (Event->button() != Qt::LeftButton)
            return;
        auto& breaks = FOwner->FBreaks;
        const auto it = std::find(breaks.begin(), breaks.end(), FPicked);
        if (it != breaks.end())
            breaks.erase(it);
        // A drag must not outlive the deletion: its index could name another break or lie past the
        // end, and the release that follows would write there.
        FMoving = -1;
        update();
    }

private:
    TFrmTextImport* FOwner;
    // Boundary of the latest left press, -1 before the first one.
    int32_t FPicked = -1;
    // Index in FBreaks of the break being dragged, -1 while there is none.
    int32_t FMoving = -1;
    int32_t FMovePos = 0;
    // Exclusive limits of the current drag, set on the press; meaningful only while FMoving is not
    // negative.
    int32_t FLow = 0;
    int32_t FHigh = 0;
};

// ---------------------------------------------------------------- the wizard

QStringList TFrmTextImport::ReadLines(const QString& FileName)
{
    // Needs only the encoding, so no layout is guessed; the surplus line asked for is cut off
    // again by mid.
    const TTextHead head = ReadTextHead(FileName, kPreviewLines + 1, kPreviewBytes);
    return TextLines(DecodeTextHead(head, DetectTextEncoding(head))).mid(0, kPreviewLines);
}

// Reads and guesses before any widget exists, so an unreadable file ends the construction before
// the form is built. The form has to stand before the memo is filled and DetectFileFormat checks
// its buttons.
TFrmTextImport::TFrmTextImport(const QString& TextFileName, QWidget* Parent) : QDialog(Parent), FFileName(TextFileName)
{
    // One line more than the previews show is asked for, so that a longer file can be told from
    // one that ends at the limit.
    const TTextHead head = ReadTextHead(TextFileName, kPreviewLines + 1, kPreviewBytes);
    FGuess = GuessTextFormat(head);
    FText = DecodeTextHead(head, FGuess.Encoding);
    FComplete = head.Complete;
    FLines = TextLines(FText);
    if (FLines.size() > kPreviewLines) {
        FLines = FLines.mid(0, kPreviewLines);
        // FLines now lacks lines of the file, so SetupSource must not take it for the whole.
        FComplete = false;
    }
    setObjectName(QStringLiteral("FrmTextImport"));
    setWindowTitle(QStringLiteral("Import von Textdateien ..."));
    BuildForm();
    QStringList shown;
    shown.reserve(FLines.size());
    for (const QString& line : FLines)
        shown << PreviewText(line);
    // Each line is shortened on its own and stays one line, so the memo keeps the line structure
    // of the file.
    MMInhalt->setPlainText(shown.join(QLatin1Char('\n')));
    DetectFileFormat();
    PBFesteBreite->HOffset = 0;
    PBFesteBreite->VOffset = 0;
    ShowPage(0);
}

TFrmTextImport::~TFrmTextImport()
{
    // The name box loses its focus while the children are destroyed, after this object has ceased to be one:
    // its end of editing must not reach the wizard any more.
    disconnect(EdtFeldname, nullptr, this, nullptr);
}

// Returns true only after the source was set up. Cancelling or an unreadable file gives false. An
// EFOpenError raised by SetupSource lies outside the try block and reaches the caller.
bool TFrmTextImport::Execute(const QString& TextFileName)
{
    std::unique_ptr<TFrmTextImport> dlg;
    try {
        dlg = std::make_unique<TFrmTextImport>(TextFileName, QApplication::activeWindow());
    } catch (const EFOpenError& e) {
        // A file that is not read (gone, a FIFO, no text) is the user's to choose anew, not a fault.
        TExtDialog msg(QApplication::activeWindow());
        msg.Title = QStringLiteral("Datenquelle nicht gelesen");
        msg.DialogType = mtWarning;
        msg.Info = {e.Message()};
        msg.SetBtnSystem({mbOK});
        msg.Execute();
        return false;
    }
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // The dialog is closed but still alive, so the names in the grid, the breaks and the buttons
    // can still be read.
    dlg->SetupSource();
    return true;
}

// Creates all widgets first and connects their signals last, so the buttons checked here as
// defaults call no handler. FSeparator and FQuote are therefore not set by these defaults.
void TFrmTextImport::BuildForm()
{
    auto* main = new QVBoxLayout(this);
    NBSchritte = new QStackedWidget(this);
    main->addWidget(NBSchritte);

    // Page 0: the kind of file.
    auto* page0 = new QWidget(NBSchritte);
    page0->setObjectName(QStringLiteral("DateiArt"));
    auto* l0 = new QVBoxLayout(page0);
    auto* gbArt = new QGroupBox(QStringLiteral("Wählen Sie das Format aus, das Ihre Daten am besten beschreibt: "), page0);
    auto* lArt = new QVBoxLayout(gbArt);
    RBTrennzeichen = new QRadioButton(QStringLiteral("Mit Trennzeichen - Die einzelnen Felder sind durch Trennzeichen, "
                                                     "wie z. B. Komma oder Tabulator getrennt."),
                                      gbArt);
    RBFesteBreite = new QRadioButton(
        QStringLiteral("Feste Breite - Die Felder sind in Spalten angeordnet, die durch Leerzeichen unterteilt sind."),
        gbArt);
    lArt->addWidget(RBTrennzeichen);
    lArt->addWidget(RBFesteBreite);
    l0->addWidget(gbArt);
    CBFeldNamen = new QCheckBox(QStringLiteral("Die 1. Zeile enthält die Feldnamen"), page0);
    CBFeldNamen->setChecked(true);
    l0->addWidget(CBFeldNamen);
    MMInhalt = new QPlainTextEdit(page0);
    MMInhalt->setReadOnly(true);
    MMInhalt->setLineWrapMode(QPlainTextEdit::NoWrap);
    MMInhalt->setFont(FixedFont());
    l0->addWidget(MMInhalt, 1);
    NBSchritte->addWidget(page0);

    // Page 1: fixed width.
    auto* page1 = new QWidget(NBSchritte);
    page1->setObjectName(QStringLiteral("FesteLaenge"));
    auto* l1 = new QVBoxLayout(page1);
    for (const char* hint :
         {"Ein Feldwechsel wird durch eine rote Linien angegeben.",
          "Um einen neuen Feldwechsel zu ERSTELLEN, klicken Sie einfach auf die gewünschte Position.",
          "Um einen bestehenden Feldwechsel zu LÖSCHEN, doppelklicken Sie auf die entsprechende Linie.",
          "Um einen bestehenden Feldwechsel zu VERSCHIEBEN, klicken Sie auf die Linie und verschieben diese."})
        l1->addWidget(new QLabel(QString::fromUtf8(hint), page1));
    auto* grid1 = new QGridLayout;
    // The box gets the wizard itself, as it reads and changes FBreaks there; adding the grid
    // layout to the page makes the page its parent widget.
    PBFesteBreite = new TFixedWidthBox(this);
    SBHorz = new QScrollBar(Qt::Horizontal, page1);
    SBVert = new QScrollBar(Qt::Vertical, page1);
    grid1->addWidget(PBFesteBreite, 0, 0);
    grid1->addWidget(SBVert, 0, 1);
    grid1->addWidget(SBHorz, 1, 0);
    l1->addLayout(grid1, 1);
    // One step of the bar is one column, not one pixel.
    connect(SBHorz, &QScrollBar::valueChanged, this, [this](int v) {
        PBFesteBreite->HOffset = v;
        PBFesteBreite->update();
    });
    connect(SBVert, &QScrollBar::valueChanged, this, [this](int v) {
        PBFesteBreite->VOffset = v;
        PBFesteBreite->update();
    });
    NBSchritte->addWidget(page1);

    // Page 2: separator and quote character.
    auto* page2 = new QWidget(NBSchritte);
    page2->setObjectName(QStringLiteral("Trennzeichen"));
    auto* l2 = new QVBoxLayout(page2);
    l2->addWidget(new QLabel(
        QStringLiteral("Welches Trennzeichen unterteilt die Felder und welches Zeichen begrenzt die Textfelder?"), page2));
    auto* row2 = new QHBoxLayout;
    auto* gbTrenn = new QGroupBox(QStringLiteral("Trennzeichen: "), page2);
    auto* lTrenn = new QGridLayout(gbTrenn);
    RBTab = new QRadioButton(QStringLiteral("Tab(ulator)"), gbTrenn);
    RBSemikolon = new QRadioButton(QStringLiteral("Semikolon"), gbTrenn);
    RBKomma = new QRadioButton(QStringLiteral("Komma"), gbTrenn);
    RBLeerzeichen = new QRadioButton(QStringLiteral("Leerzeichen"), gbTrenn);
    RBAnderes = new QRadioButton(QStringLiteral("Anderes:"), gbTrenn);
    EdtAnderes = new QLineEdit(gbTrenn);
    // The separator is a single QChar, and SeparatorChosen takes the first character of this box.
    EdtAnderes->setMaxLength(1);
    EdtAnderes->setMaximumWidth(30);
    lTrenn->addWidget(RBTab, 0, 0);
    lTrenn->addWidget(RBSemikolon, 0, 1);
    lTrenn->addWidget(RBKomma, 1, 0);
    lTrenn->addWidget(RBLeerzeichen, 1, 1);
    lTrenn->addWidget(RBAnderes, 2, 0);
    lTrenn->addWidget(EdtAnderes, 2, 1);
    RBTab->setChecked(true);
    row2->addWidget(gbTrenn);
    auto* gbQuote = new QGroupBox(QStringLiteral("Text wird begrenzt durch:"), page2);
    auto* lQuote = new QGridLayout(gbQuote);
    RBDoppelte = new QRadioButton(QStringLiteral("Anführungszeichen (\")"), gbQuote);
    RBEinfach = new QRadioButton(QStringLiteral("Anführungszeichen (')"), gbQuote);
    RBAndereTB = new QRadioButton(QStringLiteral("Anderes:"), gbQuote);
    EdtAndereTB = new QLineEdit(gbQuote);
    EdtAndereTB->setMaxLength(1);
    EdtAndereTB->setMaximumWidth(30);
    RBNichts = new QRadioButton(QStringLiteral("Nichts"), gbQuote);
    lQuote->addWidget(RBDoppelte, 0, 0, 1, 2);
    lQuote->addWidget(RBEinfach, 1, 0, 1, 2);
    lQuote->addWidget(RBAndereTB, 2, 0);
    lQuote->addWidget(EdtAndereTB, 2, 1);
    lQuote->addWidget(RBNichts, 3, 0, 1, 2);
    RBNichts->setChecked(true);
    row2->addWidget(gbQuote);
    l2->addLayout(row2);
    // An empty place for the one grid that pages 2 and 3 share; ShowPage puts it here or into
    // FGridHost3.
    FGridHost2 = new QVBoxLayout;
    l2->addLayout(FGridHost2, 1);
    NBSchritte->addWidget(page2);

    // Page 3: the field names.
    auto* page3 = new QWidget(NBSchritte);
    page3->setObjectName(QStringLiteral("FeldNamen"));
    auto* l3 = new QVBoxLayout(page3);
    auto* expl = new QLabel(QStringLiteral("Sie haben nun die Möglichkeit, die übernommenen Feldnamen zu ändern, bzw. "
                                           "falls noch keine Feldnamen angegeben sind, nun für jede Spalte einen "
                                           "Feldnamen festzulegen."),
                            page3);
    expl->setWordWrap(true);
    l3->addWidget(expl);
    l3->addWidget(
        new QLabel(QStringLiteral("Klicken Sie einfach in die betreffende Spalte, um den Feldnamen zu ändern."), page3));
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Feldname: "), page3));
    EdtFeldname = new QLineEdit(page3);
    nameRow->addWidget(EdtFeldname, 1);
    l3->addLayout(nameRow);
    FGridHost3 = new QVBoxLayout;
    l3->addLayout(FGridHost3, 1);
    NBSchritte->addWidget(page3);

    // Row 0 holds the field names, the rows below it the values. The names live in these cells
    // until FieldNames collects them.
    SGTrenner = new QTableWidget(page2);
    SGTrenner->setObjectName(QStringLiteral("SGTrenner"));
    DimWhenSwitchedOff(SGTrenner); // its cells carry their own background colours
    SGTrenner->horizontalHeader()->hide();
    SGTrenner->verticalHeader()->hide();
    SGTrenner->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The chosen column is marked by SelectColumn through background colours, not by the selection
    // of the table.
    SGTrenner->setSelectionMode(QAbstractItemView::NoSelection);
    FGridHost2->addWidget(SGTrenner);

    auto* buttons = new QHBoxLayout;
    BtnAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    BtnZurueck = new QPushButton(QStringLiteral("&Zurück"), this);
    BtnWeiter = new QPushButton(QStringLiteral("&Weiter"), this);
    BtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    BtnWeiter->setDefault(true);
    BtnZurueck->setEnabled(false);
    // Stays off until a kind of file is chosen, by the guess or by the user; the toggled handlers
    // below switch it on.
    BtnWeiter->setEnabled(false);
    // The order of the platform's wizards: help, and at the right back, next and cancel.
    buttons->addWidget(BtnHilfe);
    buttons->addStretch(1);
    buttons->addWidget(BtnZurueck);
    buttons->addWidget(BtnWeiter);
    buttons->addWidget(BtnAbbrechen);
    main->addLayout(buttons);
    resize(640, 480);

    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnWeiter, &QPushButton::clicked, this, [this] { WeiterClick(); });
    connect(BtnZurueck, &QPushButton::clicked, this, [this] { ZurueckClick(); });
    connect(BtnHilfe, &QPushButton::clicked, this, [this] { ShowProgramHelp(kHelpTopics[NBSchritte->currentIndex()]); });
    for (QRadioButton* rb : {RBTrennzeichen, RBFesteBreite})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                BtnWeiter->setEnabled(true);
        });
    // toggled also fires for the button that loses its mark; testing on lets the handler run once
    // per change, with the new button already checked.
    for (QRadioButton* rb : {RBTab, RBSemikolon, RBKomma, RBLeerzeichen, RBAnderes})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                SeparatorChosen();
        });
    for (QRadioButton* rb : {RBDoppelte, RBEinfach, RBAndereTB, RBNichts})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                QuoteChosen();
        });
    // textEdited reports typing but not setText, so presetting the box does not come here. Typing
    // selects this choice, and the toggled signal then calls SeparatorChosen; if it is already
    // selected no signal comes, hence the direct call. Emptying the box keeps the separator last
    // in force.
    connect(EdtAnderes, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.isEmpty())
            return;
        if (RBAnderes->isChecked())
            SeparatorChosen();
        else
            RBAnderes->setChecked(true);
    });
    connect(EdtAndereTB, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.isEmpty())
            return;
        if (RBAndereTB->isChecked())
            QuoteChosen();
        else
            RBAndereTB->setChecked(true);
    });
    // Page 2 shows the same grid, but there a click has no meaning.
    connect(SGTrenner, &QTableWidget::cellPressed, this, [this](int, int col) {
        if (NBSchritte->currentIndex() == 3)
            SelectColumn(col);
    });
    // Comes on Return and on loss of focus; StoreFieldName itself checks whether page 3 is showing
    // and a column is selected.
    connect(EdtFeldname, &QLineEdit::editingFinished, this, [this] { StoreFieldName(); });
}

QWidget* TFrmTextImport::FixedWidthBox() const
{
    return PBFesteBreite;
}

int32_t TFrmTextImport::BoundaryX(int32_t Pos) const
{
    return PBFesteBreite->BoundaryX(Pos);
}

// 0 is the kind of file, 1 the fixed widths, 2 the separators, 3 the field names.
int32_t TFrmTextImport::Page() const
{
    return NBSchritte->currentIndex();
}

// Carries the guess over into the radio buttons. Without a usable guess neither kind is checked,
// and the next button stays disabled until the user decides.
void TFrmTextImport::DetectFileFormat()
{
    const TTextLayoutGuess& guess = FGuess.Layout;
    if (guess.Kind == TTextLayoutGuess::gkFixed) {
        RBFesteBreite->setChecked(true);
        return;
    }
    if (guess.Kind != TTextLayoutGuess::gkDelimited)
        return;
    RBTrennzeichen->setChecked(true);
    const std::pair<QChar, QRadioButton*> separators[] = {{QLatin1Char('\t'), RBTab},
                                                           {QLatin1Char(';'), RBSemikolon},
                                                           {QLatin1Char(','), RBKomma},
                                                           {QLatin1Char(' '), RBLeerzeichen}};
    // Holds for a separator without a button of its own, such as '|', when the loop finds no
    // match.
    QRadioButton* separator = RBAnderes;
    for (const auto& [c, rb] : separators)
        if (c == guess.Separator)
            separator = rb;
    // The text must be there before the button is checked, because its toggled signal makes
    // SeparatorChosen read this box.
    if (separator == RBAnderes)
        EdtAnderes->setText(QString(guess.Separator));
    separator->setChecked(true);
    // Needed for TAB: BuildForm has already checked that button, so checking it again sends no
    // signal and FSeparator would stay unset. For the others it just repeats the same result.
    SeparatorChosen();
    if (guess.Quote == QLatin1Char('"'))
        RBDoppelte->setChecked(true);
    else if (guess.Quote == QLatin1Char('\''))
        RBEinfach->setChecked(true);
    else if (!guess.Quote.isNull()) {
        // Filled before the button is checked, as QuoteChosen reads the box at once.
        EdtAndereTB->setText(QString(guess.Quote));
        RBAndereTB->setChecked(true);
    }
}

// Runs each time page 0 is left with fixed width, so breaks set by hand are replaced after going
// back there.
void TFrmTextImport::DetectColumnBreaks()
{
    const bool names = CBFeldNamen->isChecked();
    const int from = names ? 1 : 0;
    // At least one line of values is needed: two lines with a names line, one without. Otherwise
    // there are no breaks and a line forms a single field.
    if (FLines.size() < from + 1) {
        FBreaks.clear();
        SBHorz->setMaximum(0);
        return;
    }
    FBreaks = TextColumnBreaks(FLines, from);
    SBHorz->setMaximum(TextProfileLength(FLines, from));
}

QStringList TFrmTextImport::SplitDelimited(const QString& Line) const
{
    return TSeriendruckInfo::SplitDelimited(Line, FSeparator, FQuote, -1);
}

// n breaks give n + 1 fields. Breaks 5 and 12 cut a line of 20 characters into positions 0 to 4, 5
// to 11 and 12 to 19; a line of 8 gives 0 to 4, 5 to 7 and an empty field. Spaces are kept.
QStringList TFrmTextImport::SplitFixed(const QString& Line) const
{
    QStringList fields;
    int32_t start = 0;
    for (int32_t b : FBreaks) {
        // A negative length would make mid return everything up to the end of the line.
        fields << Line.mid(start, std::max(0, b - start));
        start = b;
    }
    fields << Line.mid(start);
    return fields;
}

// The first row decides the number of columns and is shown as the names row. Shorter rows are
// filled up with empty cells, surplus values are not shown.
void TFrmTextImport::FillGrid(const std::vector<QStringList>& Rows)
{
    const int cols = Rows.empty() ? 0 : int(Rows.front().size());
    // Deletes the old items, and with them typed names and names kept under kNameRole; the rows
    // passed in set the names anew.
    SGTrenner->clear();
    SGTrenner->setColumnCount(cols);
    SGTrenner->setRowCount(int(Rows.size()));
    const QFontMetrics fm(SGTrenner->font());
    const int rowHeight = fm.height() + SGTrenner->lineWidth() + 2;
    QFont bold = SGTrenner->font();
    bold.setBold(true);
    for (int r = 0; r < int(Rows.size()); ++r) {
        SGTrenner->setRowHeight(r, rowHeight);
        for (int c = 0; c < cols; ++c) {
            const QString value = c < Rows[size_t(r)].size() ? Rows[size_t(r)][c] : QString();
            auto* item = new QTableWidgetItem(PreviewText(value));
            // A field name keeps its characters, also those the grid shows otherwise.
            if (r == 0 && item->text() != value)
                item->setData(kNameRole, value);
            if (r == 0) {
                item->setFont(bold);
                item->setBackground(SGTrenner->palette().button());
            }
            SGTrenner->setItem(r, c, item);
        }
    }
    // The loops above gave every cell an item, so item() is not null here.
    for (int c = 0; c < cols; ++c) {
        int w = 0;
        for (int r = 0; r < int(Rows.size()); ++r)
            w = std::max(w, fm.horizontalAdvance(SGTrenner->item(r, c)->text()));
        SGTrenner->setColumnWidth(c, w + 8);
    }
}

void TFrmTextImport::BuildDelimitedPreview()
{
    // Records, not lines: a quoted value may hold line breaks, the names line's as well.
    const QStringList records = TextRecords(FText, FSeparator, FQuote, kPreviewLines);
    std::vector<QStringList> rows;
    // The first record sets the width for the others: after "a;b;c" a record "1;2" gets an empty
    // third value, and "1;2;3;4" loses its fourth.
    const int cols = records.isEmpty() ? 0 : int(SplitDelimited(records[0]).size());
    const bool names = CBFeldNamen->isChecked();
    // Without a names line a row Feld-1, Feld-2 and so on is put in front, so that row 0 holds
    // names in both cases, as SelectColumn and FieldNames expect.
    if (!names) {
        QStringList header;
        for (int c = 0; c < cols; ++c)
            header << QStringLiteral("Feld-%1").arg(c + 1);
        rows.push_back(header);
    }
    for (const QString& record : records) {
        QStringList values = SplitDelimited(record);
        while (values.size() > cols)
            values.removeLast();
        while (values.size() < cols)
            values << QString();
        rows.push_back(values);
    }
    FillGrid(rows);
}

void TFrmTextImport::BuildFixedPreview()
{
    std::vector<QStringList> rows;
    // SplitFixed returns exactly this many fields for every line, so the rows need no filling up
    // or cutting.
    const int cols = int(FBreaks.size()) + 1;
    if (!CBFeldNamen->isChecked()) {
        QStringList header;
        for (int c = 0; c < cols; ++c)
            header << QStringLiteral("Feld-%1").arg(c + 1);
        rows.push_back(header);
    }
    for (int i = 0; i < FLines.size() && i < kPreviewLines; ++i)
        rows.push_back(SplitFixed(FLines[i]));
    // An empty file whose first line should hold the names would give no row at all; this leaves
    // one column to name.
    if (rows.empty())
        rows.push_back(QStringList(QStringLiteral("Feld-1")));
    FillGrid(rows);
}

void TFrmTextImport::ShowPage(int32_t Index)
{
    NBSchritte->setCurrentIndex(Index);
    // The last page finishes the import, as the platform's wizards say on their last page.
    BtnWeiter->setText(Index == 3 ? QStringLiteral("&Fertigstellen") : QStringLiteral("&Weiter"));
    setProperty("HelpContext", kHelpTopics[Index]);
    // Adding the grid to the layout of the other page also changes its parent widget, and Qt hides
    // a widget whose parent changes, hence the show().
    if (Index == 2 || Index == 3) {
        (Index == 2 ? FGridHost2 : FGridHost3)->addWidget(SGTrenner);
        SGTrenner->show();
    }
}

// The preview is built before its page is shown, and SelectColumn comes after ShowPage(3), since
// names are stored only while page 3 is current.
void TFrmTextImport::WeiterClick()
{
    switch (NBSchritte->currentIndex()) {
    case 0:
        if (RBTrennzeichen->isChecked()) {
            BuildDelimitedPreview();
            ShowPage(2);
        } else {
            DetectColumnBreaks();
            ShowPage(1);
        }
        BtnZurueck->setEnabled(true);
        break;
    case 1:
        // Built on leaving page 1, so it cuts the lines at the breaks as the user left them.
        BuildFixedPreview();
        ShowPage(3);
        SelectColumn(0);
        break;
    case 2:
        ShowPage(3);
        SelectColumn(0);
        break;
    case 3:
        // Takes over the name still in the edit box, even if the box has not reported the end of
        // editing. It must come while page 3 is current.
        StoreFieldName();
        accept();
        break;
    default: break;
    }
}

void TFrmTextImport::ZurueckClick()
{
    switch (NBSchritte->currentIndex()) {
    case 1:
    case 2:
        ShowPage(0);
        BtnZurueck->setEnabled(false);
        break;
    case 3:
        // Page 3 is reached from two sides; the kind of file tells which page to return to.
        if (RBTrennzeichen->isChecked()) {
            // Without the reset, the next SelectColumn would first write the old text of the edit
            // box into the rebuilt names row.
            FSelectedCol = -1;
            SGTrenner->clearSelection();
            BuildDelimitedPreview();
            ShowPage(2);
        } else {
            ShowPage(1);
        }
        break;
    default: break;
    }
}

// Translates the checked button into FSeparator. "Anderes" with an empty box gives a null
// character.
void TFrmTextImport::SeparatorChosen()
{
    if (RBTab->isChecked())
        FSeparator = QLatin1Char('\t');
    else if (RBSemikolon->isChecked())
        FSeparator = QLatin1Char(';');
    else if (RBKomma->isChecked())
        FSeparator = QLatin1Char(',');
    else if (RBLeerzeichen->isChecked())
        FSeparator = QLatin1Char(' ');
    else
        FSeparator = EdtAnderes->text().isEmpty() ? QChar() : EdtAnderes->text()[0];
    BtnWeiter->setEnabled(true);
    // On other pages nothing needs refreshing, as WeiterClick builds the preview when it leaves
    // page 0.
    if (NBSchritte->currentIndex() == 2)
        BuildDelimitedPreview();
}

// A null FQuote stands for no quote character; SetupSource tests for it when it picks the file
// type.
void TFrmTextImport::QuoteChosen()
{
    if (RBDoppelte->isChecked())
        FQuote = QLatin1Char('"');
    else if (RBEinfach->isChecked())
        FQuote = QLatin1Char('\'');
    else if (RBAndereTB->isChecked())
        FQuote = EdtAndereTB->text().isEmpty() ? QChar() : EdtAndereTB->text()[0];
    else
        FQuote = QChar();
    if (NBSchritte->currentIndex() == 2)
        BuildDelimitedPreview();
}

void TFrmTextImport::SelectColumn(int32_t Col)
{
    if (Col < 0 || Col >= SGTrenner->columnCount())
        return;
    // Must come before FSelectedCol changes: the edit box still holds the name of the column
    // selected until now.
    StoreFieldName();
    FSelectedCol = Col;
    // Starts at 1 so that the names row keeps its button colour.
    for (int r = 1; r < SGTrenner->rowCount(); ++r)
        for (int c = 0; c < SGTrenner->columnCount(); ++c)
            if (QTableWidgetItem* item = SGTrenner->item(r, c))
                item->setBackground(c == Col ? SGTrenner->palette().highlight() : SGTrenner->palette().base());
    EdtFeldname->setText(SGTrenner->item(0, Col) ? SGTrenner->item(0, Col)->text() : QString());
}

void TFrmTextImport::StoreFieldName()
{
    // The edit box can also finish editing when the page has changed or no column is selected yet;
    // its text then belongs to no cell.
    if (FSelectedCol < 0 || FSelectedCol >= SGTrenner->columnCount() || NBSchritte->currentIndex() != 3)
        return;
    QTableWidgetItem* item = SGTrenner->item(0, FSelectedCol);
    // A name the user left as shown keeps the characters it was read with.
    if (item && item->text() != EdtFeldname->text()) {
        item->setText(EdtFeldname->text());
        // The kept original no longer applies, and FieldNames would prefer it to the typed text.
        item->setData(kNameRole, QVariant());
    }
}

// A name with a control character, say "A", 0x01, "B", is shown with a picture in the middle. Left
// alone, it is returned with the 0x01 from kNameRole; once edited, the cell text counts.
QStringList TFrmTextImport::FieldNames() const
{
    QStringList names;
    for (int c = 0; c < SGTrenner->columnCount(); ++c) {
        const QTableWidgetItem* item = SGTrenner->item(0, c);
        const QVariant read = item ? item->data(kNameRole) : QVariant();
        names << (read.isValid() ? read.toString() : item ? item->text() : QString());
    }
    return names;
}

// Passes on the settings, creates the fields and then reads the records. The fields must exist
// before the loop gives them positions and lengths, and all of it must be set before the import.
void TFrmTextImport::SetupSource()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.SetFileName(FFileName);
    sd.SetNamesFirst(CBFeldNamen->isChecked());
    sd.SetSeparator(FSeparator);
    sd.SetDelimiter(FQuote);
    sd.CreateNewFields(FieldNames());
    const bool delimited = RBTrennzeichen->isChecked();
    sd.SetFileKind(delimited ? sdfk_Var : sdfk_Fix);
    if (!delimited) {
        const int32_t n = sd.FieldCount();
        for (int32_t i = 0; i < n; ++i) {
            TSDFieldInfo* f = sd.GetFieldInfo(i);
            // Breaks 5 and 12 with three fields give positions 0, 5 and 12 and lengths 5, 7 and
            // 255. The std::min keeps the index inside FBreaks if there are more fields than
            // breaks allow.
            const int32_t pos = i == 0 || FBreaks.empty() ? 0 : FBreaks[size_t(std::min<int32_t>(i, int32_t(FBreaks.size())) - 1)];
            const bool last = i == n - 1 || size_t(i) >= FBreaks.size();
            f->SetFieldPos(pos);
            // No break ends the last field, so it gets the fixed length 255.
            f->SetFieldLen(last ? 255 : FBreaks[size_t(i)] - pos);
        }
    }
    // Only TAB-separated text without a quote character counts as sdft_Data.
    sd.SetFileType(delimited && FSeparator == QLatin1Char('\t') && FQuote.isNull() ? sdft_Data : sdft_Text);
    // The records are read the way a reopened layout reads them, so that values spanning lines inside quotes
    // come back alike. When the file went away meanwhile, the text read here serves if it is the whole file;
    // the start of a longer file would pass for all of it, so then the reason is raised instead.
    if (sd.ImportTextFile())
        return;
    if (!FComplete)
        throw EFOpenError(sd.LastErrorText());
    // TextRecords runs here without the preview limit. FLines is the whole file at this point,
    // because FComplete is false whenever lines were cut off.
    sd.ImportTextBuffer(delimited ? TextRecords(FText, FSeparator, FQuote) : FLines);
}
