/*
 * Two modal dialogs over the shared data source from SeriendruckInfo(): one edits its field names,
 * the other its records. The structure dialog works on a list widget whose items remember their
 * field index, and changes the data source in accept() alone. The record editor works on the data
 * source directly: typing marks the boxes as changed, Store() writes them before the current
 * record changes, and deleting or restoring a record takes effect at once. The data file is
 * written when the structure is accepted, when the editor ends and before it opens the structure
 * dialog. Both dialogs remember a deletion so that it can be taken back.
 */
#include "variables/DQStrukturDlg.h"

#include "foundation/settings/Zentral.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/ExtDialog.h"
#include "variables/Seriendruck.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// Gives the path of the current layout file. While it is unset or returns an empty string,
// SaveProposal() falls back to DQLastFolder.
std::function<QString()> DQLayoutFileName;
// Folder of the file last chosen for a new data source; accept() sets it once a file has been
// picked.
QString DQLastFolder;

namespace {

// Item data holding the index the field had in the data source when the dialog opened. Names typed
// in the dialog have no value here, and accept() uses that to tell a rename from a new field.
constexpr int FieldIndexRole = Qt::UserRole;

// Writes the own data file when it holds changes. A failed write is shown over Owner; the changes stay in
// memory, to be written by the next save, and the old file stays as it was.
void SaveDataFile(QWidget* Owner)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    // A false result without an error text is passed over silently, so false alone does not mean
    // that a write failed.
    if (!sd.SaveValues() && !sd.LastErrorText().isEmpty())
        ShowNotSaved(Owner, {sd.LastErrorText()});
}

// OkCancel picks between an information box with OK and Cancel and a confirmation with Yes and No.
// Callers must compare the result with the matching pair, mrOk or mrYes.
int32_t AskMessage(QWidget* Owner, const QString& Title, const QStringList& Lines, bool OkCancel)
{
    TExtDialog dialog(Owner);
    dialog.DialogType = OkCancel ? mtInformation : mtConfirmation;
    dialog.Title = Title;
    dialog.Info = Lines;
    if (OkCancel)
        dialog.SetBtnSystem({mbOK, mbCancel});
    else
        dialog.SetBtnSystem({mbYes, mbNo});
    return dialog.Execute();
}

QString Quoted(const QString& Text) { return u'"' + Text + u'"'; }

} // namespace

// ---------------------------------------------------------------- structure dialog

TDlgDQStruktur::TDlgDQStruktur(bool Neu, QWidget* Parent) : QDialog(Parent), FNeu(Neu)
{
    // The widgets and their connections must exist first: the code below fills the list, and
    // selecting a row already calls UpdateButtons().
    BuildForm();
    TSeriendruckInfo& sd = SeriendruckInfo();
    QStringList info;
    if (FNeu) {
        setWindowTitle(QStringLiteral("Datenquelle erstellen..."));
        // These names are only proposals for a source that does not exist yet, so their items
        // carry no field index.
        for (const char* name : {"Anrede", "Vorname", "Name", "Adresse", "Land", "Postleitzahl", "Ort", "Grußformel"})
            SGFelder->addItem(QString::fromUtf8(name));
        info << QStringLiteral("Die folgende Liste enthält einige häufig vorkommende Feldnamen.");
    } else {
        setWindowTitle(QStringLiteral("Datenquellen bearbeiten ..."));
        for (int32_t i = 0; i < sd.FieldCount(); ++i) {
            auto* item = new QListWidgetItem(sd.GetField(i), SGFelder);
            item->setData(FieldIndexRole, i);
        }
        info << QStringLiteral("Die folgende Liste enthält die aktuellen Feldnamen.");
        // Reordering is possible only without records. accept() then creates the fields anew in
        // list order, whereas with records it renames by index and ignores the order.
        FUmstellen = sd.RecordCount() == 0;
    }
    if (FUmstellen)
        info << QStringLiteral("Diese können nach Belieben gelöscht, umbenannt oder umgestellt werden.")
             << QStringLiteral("Neue Felder geben Sie in das Feld bei \"Feldname\" ein und klicken dann auf "
                               "\"Feldnamen hinzufügen\"");
    else
        info << QStringLiteral("Da bereits Daten vorhanden sind, ist ein Umstellen nicht mehr möglich")
             << QStringLiteral("und das Umbenennen könnte dazu führen, dass die entsprechenden")
             << QStringLiteral("Felder beim Seriendruck nicht mehr gefunden werden können.");
    TxtInfo->setText(info.join(u'\n'));
    // The list keeps at least one row. A single blank row stands for "no names": Filled() reports
    // it as empty, and AddName() writes the first name into it.
    if (SGFelder->count() == 0)
        SGFelder->addItem(QString());
    SGFelder->setCurrentRow(0);
    UpdateButtons();
}

void TDlgDQStruktur::BuildForm()
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(new QLabel(QStringLiteral("Eine Seriendruck-Datenquelle besteht aus Zeilen und Spalten,\n"
                                              "die die gewünschten Daten enthalten.\n"
                                              "Jede Spalte erhält einen eindeutigen Namen, den Feldnamen."),
                               this));
    main->addWidget(new QLabel(QStringLiteral("Feldname:"), this));
    auto* addRow = new QHBoxLayout;
    EdtFeldname = new QLineEdit(this);
    BtnAdd = new QPushButton(QStringLiteral("Feldnamen &hinzufügen"), this);
    addRow->addWidget(EdtFeldname);
    addRow->addWidget(BtnAdd);
    main->addLayout(addRow);
    main->addWidget(new QLabel(QStringLiteral("Verwendete Feldnamen:"), this));
    auto* listRow = new QHBoxLayout;
    SGFelder = new QListWidget(this);
    listRow->addWidget(SGFelder);
    auto* listButtons = new QVBoxLayout;
    BtnDelete = new QPushButton(QStringLiteral("Feldnamen &löschen"), this);
    BtnRename = new QPushButton(QStringLiteral("Feldnamen ändern"), this);
    PnUmstellen = new QWidget(this);
    auto* moveLayout = new QVBoxLayout(PnUmstellen);
    BtnUp = new QToolButton(PnUmstellen);
    BtnUp->setArrowType(Qt::UpArrow);
    BtnUp->setToolTip(QStringLiteral("Feld nach oben verschieben"));
    BtnDown = new QToolButton(PnUmstellen);
    BtnDown->setArrowType(Qt::DownArrow);
    BtnDown->setToolTip(QStringLiteral("Feld nach unten verschieben"));
    moveLayout->addWidget(BtnUp);
    moveLayout->addWidget(BtnDown);
    listButtons->addWidget(BtnDelete);
    listButtons->addWidget(BtnRename);
    listButtons->addWidget(PnUmstellen);
    listButtons->addStretch();
    listRow->addLayout(listButtons);
    main->addLayout(listRow);
    TxtInfo = new QLabel(this);
    main->addWidget(TxtInfo);
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnCancel = new QPushButton(QStringLiteral("Verwerfen"), this);
    BtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    buttons->addStretch();
    for (QPushButton* b : {BtnOK, BtnCancel, BtnHilfe})
        buttons->addWidget(b);
    main->addLayout(buttons);
    // Without this, a button that gets the focus would become the default one. The default is
    // switched between BtnAdd and BtnOK in eventFilter() instead.
    for (QPushButton* b : {BtnAdd, BtnDelete, BtnRename, BtnOK, BtnCancel, BtnHilfe})
        b->setAutoDefault(false);
    BtnOK->setDefault(true);
    // A child of the viewport, not of the list, because visualItemRect() in StartRename() gives
    // viewport coordinates.
    EdtInplace = new QLineEdit(SGFelder->viewport());
    EdtInplace->hide();

    // Any change of the text ends the chance to take back a deletion; the name then counts as a
    // new one. This also runs when code sets the text, which matters for the order in
    // DeleteName().
    connect(EdtFeldname, &QLineEdit::textChanged, this, [this] {
        FDelIndex = -1;
        UpdateButtons();
    });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { AddName(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { DeleteName(); });
    connect(BtnRename, &QPushButton::clicked, this, [this] { StartRename(); });
    connect(SGFelder, &QListWidget::itemDoubleClicked, this, [this] { StartRename(); });
    connect(SGFelder, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(BtnUp, &QToolButton::clicked, this, [this] { Move(-1); });
    connect(BtnDown, &QToolButton::clicked, this, [this] { Move(1); });
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    EdtFeldname->installEventFilter(this);
    EdtInplace->installEventFilter(this);
}

// The names in list order without blank rows, as used to create the fields from scratch.
QStringList TDlgDQStruktur::Namen() const
{
    QStringList names;
    for (int i = 0; i < SGFelder->count(); ++i)
        if (!SGFelder->item(i)->text().isEmpty())
            names << SGFelder->item(i)->text();
    return names;
}

bool TDlgDQStruktur::Filled() const
{
    return SGFelder->count() > 1 || (SGFelder->count() == 1 && !SGFelder->item(0)->text().isEmpty());
}

// Compares without regard to case, so "ort" clashes with "Ort". Except is a row to leave out, so
// that a name does not clash with itself; -1 checks all rows.
bool TDlgDQStruktur::NameExists(const QString& Name, int32_t Except) const
{
    for (int i = 0; i < SGFelder->count(); ++i)
        if (i != Except && SGFelder->item(i)->text().compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TDlgDQStruktur::UpdateButtons()
{
    const bool filled = Filled();
    BtnDelete->setEnabled(filled);
    BtnRename->setEnabled(filled);
    BtnOK->setEnabled(filled);
    // Disabling the panel also disables the two arrow buttons inside it, whatever is set for them
    // below.
    PnUmstellen->setEnabled(filled && FUmstellen);
    const int row = SGFelder->currentRow();
    BtnUp->setEnabled(row > 0);
    BtnDown->setEnabled(row >= 0 && row < SGFelder->count() - 1);
    const QString name = EdtFeldname->text().trimmed();
    BtnAdd->setEnabled(!name.isEmpty() && !NameExists(name, -1));
}

void TDlgDQStruktur::AddName()
{
    // Enter in the name edit comes here without a click, so the button's state serves as the check
    // for blank and duplicate names.
    if (!BtnAdd->isEnabled())
        return;
    const QString name = EdtFeldname->text();
    int32_t row;
    // FDelIndex is still set only if the text has not been touched since DeleteName() put the
    // deleted name into the edit.
    if (FDelIndex >= 0 && !FDeletes.empty()) {
        // The deletion just made is taken back: the name returns to its row with its field.
        row = std::min(FDelIndex, int32_t(SGFelder->count()));
        if (!Filled())
            delete SGFelder->takeItem(0), row = 0;
        auto* item = new QListWidgetItem(name);
        item->setData(FieldIndexRole, FDeletes.back());
        // With its index off the list, accept() no longer deletes this field.
        FDeletes.pop_back();
        SGFelder->insertItem(row, item);
    } else if (!Filled()) {
        row = 0;
        SGFelder->item(0)->setText(name);
        // An invalid index makes accept() append the name as a new field.
        SGFelder->item(0)->setData(FieldIndexRole, QVariant());
    } else {
        SGFelder->addItem(name);
        row = SGFelder->count() - 1;
    }
    SGFelder->setCurrentRow(row);
    EdtFeldname->clear();
    FDelIndex = -1;
    UpdateButtons();
}

// Removes the name from the list and notes its field index; the data source stays unchanged until
// accept(). The name goes into the edit, so that adding it straight away undoes the deletion.
void TDlgDQStruktur::DeleteName()
{
    const int32_t row = SGFelder->currentRow();
    if (row < 0 || !Filled())
        return;
    const QString name = SGFelder->item(row)->text();
    // Asks only when an existing source has records, since only then are data lost with the field.
    // Any answer but Yes keeps the name.
    if (!FNeu && SeriendruckInfo().RecordCount() > 0 &&
        Frage(QStringLiteral("Löschen?"),
              {QStringLiteral("Mit dem Löschen des Feldnamens ") + Quoted(name),
               QStringLiteral("werden ebenfalls die dazugehörigen Daten gelöscht!"), QString(),
               QStringLiteral("Trotzdem löschen?")},
              false) != mrYes)
        return;
    const QVariant index = SGFelder->item(row)->data(FieldIndexRole);
    // -1 notes a name that has no field in the data source; accept() skips it when deleting.
    FDeletes.push_back(index.isValid() ? index.toInt() : -1);
    // The last row is blanked, not removed, to keep the rule that the list has at least one row.
    if (SGFelder->count() == 1) {
        SGFelder->item(0)->setText(QString());
        SGFelder->item(0)->setData(FieldIndexRole, QVariant());
    } else {
        delete SGFelder->takeItem(row);
        SGFelder->setCurrentRow(std::min(row, int32_t(SGFelder->count() - 1)));
    }
    // The text must be set before FDelIndex, because the textChanged handler resets FDelIndex to
    // -1.
    EdtFeldname->setText(name);
    FDelIndex = row;
    UpdateButtons();
}

void TDlgDQStruktur::StartRename()
{
    const int32_t row = SGFelder->currentRow();
    if (row < 0 || !Filled())
        return;
    // A row of 0 or more here means that a rename is open; eventFilter(), EndRename() and accept()
    // go by it.
    FEditRow = row;
    FEditText = SGFelder->item(row)->text();
    EdtInplace->setGeometry(SGFelder->visualItemRect(SGFelder->item(row)));
    EdtInplace->setText(FEditText);
    EdtInplace->selectAll();
    EdtInplace->show();
    EdtInplace->setFocus(Qt::OtherFocusReason);
}

// Closes the in-place edit and takes over the name unless Escape is set. Returns false when the
// edit stays open for a correction, and true when it is closed or none was open.
bool TDlgDQStruktur::EndRename(bool Escape)
{
    // Showing the message or hiding the edit takes the focus away, and eventFilter() then calls
    // this method again. FEnding stops that inner call.
    if (FEditRow < 0 || FEnding)
        return true;
    const QString name = EdtInplace->text().trimmed();
    if (!Escape) {
        if (name.isEmpty()) {
            EdtInplace->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // Changing only the case of the name, such as "ort" to "Ort", is let through without a
        // check.
        if (name.compare(FEditText, Qt::CaseInsensitive) != 0 && NameExists(name, FEditRow)) {
            FEnding = true;
            const int32_t answer =
                Frage(QStringLiteral("Hinweis!"),
                      {QStringLiteral("Den Feldnamen ") + Quoted(name) + QStringLiteral(" gibt es bereits!"), QString(),
                       QStringLiteral("Die Feldnamen müssen eindeutig sein!")},
                      true);
            FEnding = false;
            // OK goes back to the edit to correct the name; any other answer drops the change and
            // keeps the old name.
            if (answer == mrOk) {
                EdtInplace->setFocus(Qt::OtherFocusReason);
                return false;
            }
            Escape = true;
        }
    }
    const int32_t row = FEditRow;
    // Cleared before the edit is hidden, so that later focus events find no open rename.
    FEditRow = -1;
    if (!Escape)
        SGFelder->item(row)->setText(name);
    FEnding = true;
    EdtInplace->hide();
    SGFelder->setFocus(Qt::OtherFocusReason);
    FEnding = false;
    UpdateButtons();
    return true;
}

// Moves the current row by Delta, -1 for up and 1 for down, and does nothing beyond the ends. The
// same item is taken out and put back, so its field index moves with it.
void TDlgDQStruktur::Move(int32_t Delta)
{
    const int32_t row = SGFelder->currentRow();
    const int32_t other = row + Delta;
    if (row < 0 || other < 0 || other >= SGFelder->count())
        return;
    QListWidgetItem* item = SGFelder->takeItem(row);
    SGFelder->insertItem(other, item);
    SGFelder->setCurrentRow(other);
    UpdateButtons();
}

// OnFrage, when set, answers in place of the message box and is not told OkCancel; it must return
// the result the caller compares with.
int32_t TDlgDQStruktur::Frage(const QString& Title, const QStringList& Lines, bool OkCancel)
{
    return OnFrage ? OnFrage(Title, Lines) : AskMessage(this, Title, Lines, OkCancel);
}

bool TDlgDQStruktur::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == EdtFeldname) {
        // Enter in the name edit adds the name.
        if (Event->type() == QEvent::FocusIn)
            BtnAdd->setDefault(true);
        else if (Event->type() == QEvent::FocusOut)
            BtnOK->setDefault(true);
        else if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The event is consumed, otherwise the dialog would also press its default button
                // on Enter.
                AddName();
                return true;
            }
        }
    } else if (Watched == EdtInplace && FEditRow >= 0) {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                // Consuming the key keeps Escape from closing the whole dialog and Enter from
                // pressing its default button.
                EndRename(key == Qt::Key_Escape);
                return true;
            }
        } else if (Event->type() == QEvent::FocusOut) {
            // Leaving the edit in another way, such as a click elsewhere, takes over the name just
            // as Enter does.
            EndRename(false);
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Proposes the layout's path with the ending .txt. Only the last suffix is replaced:
// "/a/Brief.v2.xyz" gives "/a/Brief.v2.txt".
QString TDlgDQStruktur::SaveProposal()
{
    const QString layout = DQLayoutFileName ? DQLayoutFileName() : QString();
    if (!layout.isEmpty()) {
        const QFileInfo info(layout);
        return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".txt");
    }
    return DQLastFolder;
}

void TDlgDQStruktur::accept()
{
    // An open rename is finished first. If its name needs a correction, the dialog stays open and
    // nothing is written.
    if (FEditRow >= 0 && !EndRename(false))
        return;
    if (!Filled())
        return;
    TSeriendruckInfo& sd = SeriendruckInfo();
    if (FNeu) {
        QString file;
        if (OnSaveDialog)
            file = OnSaveDialog(SaveProposal());
        else {
            QFileDialog dialog(this, QStringLiteral("Datenquelle speichern unter ..."), SaveProposal(),
                               QStringLiteral("Textdatei (*.txt)"));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(QStringLiteral("txt"));
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                file = dialog.selectedFiles().first();
        }
        // Without a file name the dialog stays open with the names as they are, and the data
        // source is untouched.
        if (file.isEmpty())
            return;
        DQLastFolder = QFileInfo(file).absolutePath();
        sd.SetDefault();
        sd.SetFileName(file);
        sd.CreateNewFields(Namen());
    } else if (sd.RecordCount() > 0) {
        sd.SetMustSave(true);
        // Renaming and appending come before deleting, because the indices kept in the items are
        // those from the opening of the dialog and would shift with the first deletion.
        for (int i = 0; i < SGFelder->count(); ++i) {
            QListWidgetItem* item = SGFelder->item(i);
            if (item->text().isEmpty())
                continue;
            if (item->data(FieldIndexRole).isValid())
                sd.SetFieldName(item->data(FieldIndexRole).toInt(), item->text());
            else
                sd.AppendField(item->text());
        }
        // From the highest index down, so that the indices still to delete stay valid.
        std::vector<int32_t> deletes(FDeletes);
        // With 1 and 3 to delete, 3 goes first; if 1 went first, the old field 3 would already be
        // at 2.
        std::sort(deletes.rbegin(), deletes.rend());
        for (const int32_t index : deletes)
            if (index >= 0)
                sd.DeleteField(index);
    } else {
        // Without records there is nothing to keep, so the fields are created anew in list order.
        // This is how moved and deleted names take effect here.
        sd.CreateNewFields(Namen());
    }
    // A failed write is only reported; the dialog still closes as accepted with the new structure
    // in memory.
    SaveDataFile(this);
    LayoutModified = true;
    QDialog::accept();
}

bool TDlgDQStruktur::Execute(bool Neu)
{
    TDlgDQStruktur dialog(Neu);
    return dialog.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------- record editor

TDlgDQBearbeiten::TDlgDQBearbeiten(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Daten der Datenquelle bearbeiten ..."));
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BtnFirst = new QToolButton(this);
    BtnFirst->setText(QStringLiteral("|<"));
    BtnFirst->setToolTip(QStringLiteral("Erster Datensatz"));
    BtnPrev = new QToolButton(this);
    BtnPrev->setText(QStringLiteral("<"));
    BtnPrev->setToolTip(QStringLiteral("Vorheriger Datensatz"));
    EdtNr = new QLineEdit(this);
    EdtNr->setMaxLength(3);
    EdtNr->setFixedWidth(50);
    // The validator limits typing, not setText(), so NewRecordMode() can still show "NEU" here.
    EdtNr->setValidator(new QIntValidator(0, 999, EdtNr));
    BtnNext = new QToolButton(this);
    BtnNext->setText(QStringLiteral(">"));
    BtnNext->setToolTip(QStringLiteral("Nächster Datensatz"));
    BtnLast = new QToolButton(this);
    BtnLast->setText(QStringLiteral(">|"));
    BtnLast->setToolTip(QStringLiteral("Letzter Datensatz"));
    for (QWidget* w : std::initializer_list<QWidget*>{BtnFirst, BtnPrev, EdtNr, BtnNext, BtnLast})
        bar->addWidget(w);
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("Datensätze (gesamt):"), this));
    TxtGesamt = new QLabel(this);
    bar->addWidget(TxtGesamt);
    bar->addStretch();
    main->addLayout(bar);
    SBFelder = new QScrollArea(this);
    SBFelder->setWidgetResizable(true);
    main->addWidget(SBFelder, 1);
    auto* buttons = new QHBoxLayout;
    BtnNeu = new QPushButton(QStringLiteral("&Neuer Datensatz"), this);
    BtnLoeschen = new QPushButton(QStringLiteral("&Löschen"), this);
    BtnWiederherstellen = new QPushButton(QStringLiteral("&Wiederherstellen"), this);
    BtnDatenquelle = new QPushButton(QStringLiteral("&Datenquelle"), this);
    BtnSchliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    BtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    for (QPushButton* b : {BtnNeu, BtnLoeschen, BtnWiederherstellen, BtnDatenquelle, BtnSchliessen, BtnHilfe}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);

    // Storing comes first: a new record it appends becomes the current one the step starts from.
    connect(BtnFirst, &QToolButton::clicked, this, [this] { Navigate(0); });
    connect(BtnPrev, &QToolButton::clicked, this, [this] {
        Store();
        Navigate(SeriendruckInfo().RecordNo() - 1);
    });
    connect(BtnNext, &QToolButton::clicked, this, [this] {
        Store();
        Navigate(SeriendruckInfo().RecordNo() + 1);
    });
    connect(BtnLast, &QToolButton::clicked, this, [this] {
        Store();
        // The count is read after storing, so that a record Store() has just appended is included.
        Navigate(SeriendruckInfo().RecordCount() - 1);
    });
    connect(BtnNeu, &QPushButton::clicked, this, [this] { NewRecordMode(); });
    connect(BtnLoeschen, &QPushButton::clicked, this, [this] { DeleteRecord(); });
    connect(BtnWiederherstellen, &QPushButton::clicked, this, [this] { Restore(); });
    connect(BtnDatenquelle, &QPushButton::clicked, this, [this] { OpenStruktur(); });
    connect(BtnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    EdtNr->installEventFilter(this);

    TSeriendruckInfo& sd = SeriendruckInfo();
    BuildRows();
    // Opens on the record that the current position in the filtered list stands for.
    sd.SetRecordNo(sd.GetFiltered(sd.FilteredNo()));
    if (sd.RecordCount() > 0)
        ShowRecord();
    else
        NewRecordMode();
    UpdateButtons();
    UpdateTotal();
}

// Builds one label and edit per field. Index i means the same field in FEdits, FShown, FBuffer and
// the data source, so this must run again whenever the fields may have changed.
void TDlgDQBearbeiten::BuildRows()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    // setWidget() below deletes the previous rows, so the old pointers must not be kept.
    FLabels.clear();
    FEdits.clear();
    for (int32_t i = 0; i < sd.FieldCount(); ++i) {
        auto* label = new QLabel(sd.GetField(i) + u':', rows);
        auto* edit = new QLineEdit(rows);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
        FLabels.push_back(label);
        FEdits.push_back(edit);
        // textEdited reports typing by the user but not setText(), so filling the boxes does not
        // count as a change.
        connect(edit, &QLineEdit::textEdited, this, [this] { EditChanged(); });
        edit->installEventFilter(this);
    }
    grid->setRowStretch(sd.FieldCount(), 1);
    SBFelder->setWidget(rows);
    FBuffer.assign(size_t(sd.FieldCount()), QString());
    FShown.assign(size_t(sd.FieldCount()), QString());
    FBufferValid = false;
}

// Shows the data source's current record and drops the change mark and the backup. FShown keeps
// the texts as displayed, for Store() to find the boxes that were changed.
void TDlgDQBearbeiten::ShowRecord()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    FFilling = true;
    for (size_t i = 0; i < FEdits.size(); ++i) {
        FShown[i] = sd.GetFieldValue(sd.RecordNo(), int32_t(i));
        FEdits[i]->setText(FShown[i]);
    }
    // The box counts from 1, the data source from 0.
    EdtNr->setText(QString::number(sd.RecordNo() + 1));
    FFilling = false;
    FNewRecord = false;
    FChanged = false;
    FBufferValid = false;
}

void TDlgDQBearbeiten::UpdateButtons()
{
    const TSeriendruckInfo& sd = SeriendruckInfo();
    const bool any = sd.RecordCount() > 0;
    BtnFirst->setEnabled(any && !sd.IsFirstRecord());
    BtnPrev->setEnabled(any && !sd.IsFirstRecord());
    BtnNext->setEnabled(any && !sd.IsLastRecord());
    BtnLast->setEnabled(any && !sd.IsLastRecord());
    EdtNr->setEnabled(sd.RecordCount() > 0);
    // A new record is not in the data source yet, so there is nothing to delete.
    BtnLoeschen->setEnabled(sd.RecordCount() > 0 && !FNewRecord);
}

void TDlgDQBearbeiten::UpdateTotal() { TxtGesamt->setText(QString::number(SeriendruckInfo().RecordCount())); }

void TDlgDQBearbeiten::EditChanged()
{
    if (FFilling)
        return;
    // The first edit keeps a backup for Restore(). It comes from FShown because the box already
    // holds the edited text.
    if (!FChanged && !FBufferValid) {
        for (size_t i = 0; i < FEdits.size(); ++i)
            FBuffer[i] = FShown[i];
        FBufferValid = true;
    }
    FChanged = true;
    // Typing ends the chance to bring back a deleted record.
    FDelRecord = -1;
}

// Writes the changed boxes to the current record, or to a newly appended one in new-record mode.
// Does nothing without a change, so it can be called before every step.
void TDlgDQBearbeiten::Store()
{
    if (!FChanged)
        return;
    TSeriendruckInfo& sd = SeriendruckInfo();
    sd.SetMustSave(true);
    if (FNewRecord) {
        sd.Append();
        FNewRecord = false;
        for (QString& shown : FShown)
            shown.clear();
    }
    // A box the user left alone keeps the stored value: its shown text may carry the field's adjustment.
    for (size_t i = 0; i < FEdits.size(); ++i)
        if (FEdits[i]->text() != FShown[i]) {
            sd.SetFieldValue(sd.RecordNo(), int32_t(i), FEdits[i]->text());
            // Now the box counts as unchanged, and the next Store() does not write it again.
            FShown[i] = FEdits[i]->text();
        }
    // After an append this replaces "NEU" with the number of the record.
    EdtNr->setText(QString::number(sd.RecordNo() + 1));
    FChanged = false;
    UpdateButtons();
    UpdateTotal();
}

void TDlgDQBearbeiten::Navigate(int32_t RecordNo)
{
    // Must come before SetRecordNo(), because Store() writes to whichever record is current.
    Store();
    TSeriendruckInfo& sd = SeriendruckInfo();
    if (sd.RecordCount() == 0)
        return;
    // The range is not checked here: a 0 typed in the number box arrives as -1. ShowRecord() then
    // reads the number back from the data source.
    sd.SetRecordNo(RecordNo);
    ShowRecord();
    UpdateButtons();
}

// Shows blank boxes for a new record. Nothing is appended until the user types and Store() runs,
// so leaving the boxes blank adds no record.
void TDlgDQBearbeiten::NewRecordMode()
{
    Store();
    FFilling = true;
    EdtNr->setText(QStringLiteral("NEU"));
    for (size_t i = 0; i < FEdits.size(); ++i) {
        FEdits[i]->clear();
        FBuffer[i].clear();
        FShown[i].clear();
    }
    FFilling = false;
    FNewRecord = true;
    FChanged = false;
    FBufferValid = false;
    UpdateButtons();
    FocusFirst();
}

void TDlgDQBearbeiten::DeleteRecord()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    if (FNewRecord || sd.RecordCount() == 0)
        return;
    const int32_t deleted = sd.RecordNo();
    // The stored values are kept, not the box texts, because those may carry the field's
    // adjustment or typing not yet stored.
    std::vector<QString> values(FEdits.size());
    for (size_t i = 0; i < FEdits.size(); ++i)
        values[i] = sd.StoredValue(deleted, int32_t(i));
    sd.DeleteRecord(deleted);
    sd.SetMustSave(true);
    // NewRecordMode() below stores first; with the mark still set it would write the text of the
    // deleted record.
    FChanged = false;
    if (sd.RecordCount() > 0) {
        // The following record has moved up to this number: after deleting 3, the former 4 is
        // shown.
        sd.SetRecordNo(deleted);
        ShowRecord();
        UpdateButtons();
    } else {
        NewRecordMode();
    }
    // Set only now, because ShowRecord() and NewRecordMode() both invalidate the backup.
    FBuffer = values;
    FDelRecord = deleted;
    FBufferValid = true;
    UpdateTotal();
    FocusFirst();
}

// Brings back the record deleted last, at its old number, as long as nothing has been typed since.
// Otherwise it puts the backup into the boxes without touching the data source.
void TDlgDQBearbeiten::Restore()
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    if (FDelRecord >= 0) {
        sd.InsertRecord(FDelRecord);
        FNewRecord = false;
        for (size_t i = 0; i < FEdits.size(); ++i) {
            sd.SetFieldValue(FDelRecord, int32_t(i), FBuffer[i]);
        }
        sd.SetMustSave(true);
        FDelRecord = -1;
        ShowRecord();
        UpdateButtons();
        UpdateTotal();
    } else if (FBufferValid) {
        FFilling = true;
        for (size_t i = 0; i < FEdits.size(); ++i)
            FEdits[i]->setText(FBuffer[i]);
        FFilling = false;
        FChanged = false;
    }
    FocusFirst();
}

void TDlgDQBearbeiten::OpenStruktur()
{
    // The structure dialog decides by the record count whether to keep the data or create the
    // fields anew, so a first record just typed must be stored before it opens.
    Store();
    TSeriendruckInfo& sd = SeriendruckInfo();
    SaveDataFile(this);
    if (!(OnStruktur ? OnStruktur() : TDlgDQStruktur::Execute(false)))
        return;
    // Fields may have been added, renamed or deleted, so the boxes are rebuilt before a record is
    // shown.
    BuildRows();
    if (sd.RecordCount() > 0) {
        sd.SetRecordNo(sd.RecordNo());
        ShowRecord();
    } else {
        NewRecordMode();
    }
    UpdateButtons();
    UpdateTotal();
}

// Goes to the typed number, so 5 means record 4. In new-record mode the box holds "NEU" and is
// ignored.
void TDlgDQBearbeiten::NumberLeft()
{
    if (FNewRecord || SeriendruckInfo().RecordCount() == 0)
        return;
    bool ok = false;
    const int32_t number = EdtNr->text().toInt(&ok);
    if (!ok) {
        // The box cannot be left blank: it shows the current record again.
        EdtNr->setText(QString::number(SeriendruckInfo().RecordNo() + 1));
        return;
    }
    // After Enter the focus moves on and this method runs a second time; the number then matches,
    // and nothing happens.
    if (number - 1 != SeriendruckInfo().RecordNo())
        Navigate(number - 1);
}

void TDlgDQBearbeiten::FocusFirst()
{
    if (!FEdits.empty())
        FEdits.front()->setFocus(Qt::OtherFocusReason);
}

bool TDlgDQBearbeiten::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == EdtNr) {
        if (Event->type() == QEvent::FocusOut)
            NumberLeft();
        else if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                NumberLeft();
                FocusFirst();
                return true;
            }
        }
        return QDialog::eventFilter(Watched, Event);
    }
    if (Event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(Watched, Event);
    // Only the field boxes have keys of their own from here on; other watched objects get the
    // normal handling.
    const auto it = std::find(FEdits.begin(), FEdits.end(), Watched);
    if (it == FEdits.end())
        return QDialog::eventFilter(Watched, Event);
    const auto index = size_t(it - FEdits.begin());
    const int key = static_cast<QKeyEvent*>(Event)->key();
    // Enter goes to the next box. In the last one it starts a new record, which also stores this
    // one, but only if something was changed. The key is consumed in either case, so it presses no
    // button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (index + 1 < FEdits.size())
            FEdits[index + 1]->setFocus(Qt::TabFocusReason);
        else if (FChanged)
            NewRecordMode();
        return true;
    }
    if (key == Qt::Key_Up && index > 0) {
        // With a tab reason the line edit selects its whole text, as if reached with the Tab key.
        FEdits[index - 1]->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    if (key == Qt::Key_Down && index + 1 < FEdits.size()) {
        FEdits[index + 1]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// Accepting, Escape and closing the window all end up here, so each of them stores and saves;
// there is no way out that discards typing. FClosing keeps this to one time if done() is called
// again.
void TDlgDQBearbeiten::done(int Result)
{
    if (!FClosing) {
        FClosing = true;
        Store();
        SaveDataFile(this);
    }
    QDialog::done(Result);
}

bool TDlgDQBearbeiten::Execute()
{
    TDlgDQBearbeiten dialog;
    dialog.FocusFirst();
    const bool closed = dialog.exec() == QDialog::Accepted;
    TSeriendruckInfo& sd = SeriendruckInfo();
    // Called for either result, because done() has stored the changes after Escape as well.
    sd.GetFilteredRecords();
    if (closed)
        sd.SyncFiltered();
    return closed;
}
