/*
 * Turns the table of mounts into level 1 of a folder tree and lists a folder's children when it is
 * first expanded or a path leads through it. Clicks, keys and SelectPath all end in
 * SelectionChanged, which takes FDirectory from the current node, updates the label and calls
 * OnChange. BuildTree blocks signals, so FDirectory outlives a rebuild and Reload can select the
 * folder again. The picker dialog opens the tree at the nearest existing folder and reloads it
 * after making a new one.
 */
#include "app/opendialog/DirTreeView.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/PathProbe.h"
#include "platform/vcl/ScreenCursor.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int PathRole = Qt::UserRole + 1;
// True when a node needs no listing: its children were read, only places are shown, or its folder
// did not answer. LoadChildren runs only while this is false.
constexpr int LoadedRole = Qt::UserRole + 2;
constexpr int NoAnswerRole = Qt::UserRole + 3;

// Every path in the tree ends in "/", so a prefix test cannot take "/media/a" for a parent of
// "/media/ab".
QString DirWithSlash(const QString& P) { return P.endsWith(QLatin1Char('/')) ? P : P + QLatin1Char('/'); }

QFileIconProvider& Icons()
{
    static QFileIconProvider provider;
    return provider;
}

bool SameName(const QString& A, const QString& B)
{
    // File names on this system are case-sensitive.
    return A == B;
}

} // namespace

// The file system type is tested before the mount point: an NFS share under "/media/" is
// dtNetwork, while a vfat stick there falls through to dtFloppy.
TDriveType DriveTypeOf(const QByteArray& FileSystemType, const QString& RootPath)
{
    const QByteArray t = FileSystemType.toLower();
    // Prefixes take in variants such as "nfs4".
    if (t.startsWith("nfs") || t == "cifs" || t == "smbfs" || t == "smb3" || t.startsWith("fuse.sshfs") ||
        t == "9p" || t.startsWith("fuse.gvfs"))
        return dtNetwork;
    if (t == "iso9660" || t == "udf")
        return dtCDROM;
    if (t == "tmpfs" || t == "ramfs")
        return dtRAM;
    if (RootPath.startsWith(QLatin1String("/media/")) || RootPath.startsWith(QLatin1String("/run/media/")))
        return dtFloppy; // removable media
    return dtFixed;
}

QList<TDrivePlace> ComputerPlaces()
{
    QList<TDrivePlace> places;
    places.append({DirWithSlash(QDir::homePath()), QStringLiteral("Persönlicher Ordner"), dtFixed});
    places.append({QStringLiteral("/"), QStringLiteral("Dateisystem"), dtFixed});
    // From the system's table of mounts, which asks none of them: asking each volume (as QStorageInfo
    // does) waited for every share that hangs, even one that holds nothing of the program's.
    QSet<QString> seen;
    // A mount point listed twice is shown once, and "/" is skipped because it was added above.
    for (const TMountedFileSystem& m : MountedFileSystems()) {
        const QString& root = m.MountPoint;
        if (root == QLatin1String("/") || seen.contains(root))
            continue;
        const TDriveType type = DriveTypeOf(m.Type, root);
        // System mounts stay out: tmpfs on "/run" or a disk on "/boot" is dropped, while the same
        // tmpfs on "/mnt/ram" is kept as dtRAM.
        const bool userPlace = root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")) ||
                               root.startsWith(QLatin1String("/mnt/")) || type == dtNetwork || type == dtCDROM;
        if (!userPlace)
            continue;
        seen.insert(root);
        // Named by its last folder, as the file managers name a volume ("/media/anna/STICK" as "STICK").
        places.append({DirWithSlash(root), DisplayFileName(root.mid(root.lastIndexOf(u'/') + 1)), type});
    }
    return places;
}

// ---------------------------------------------------------------- TDirTreeView

TDirTreeView::TDirTreeView(QWidget* AOwner) : QTreeWidget(AOwner)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(20);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The computer node has no path and gets its children from BuildTree, so it is never listed
    // from disk.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Node) {
        if (Node != FRootNode && !Node->data(0, LoadedRole).toBool())
            LoadChildren(Node);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    // Queued so that the owner can set PlaceSource and the options before the first build.
    // SelectPath or Reload may build the tree earlier; FLoaded then makes this call do nothing.
    QMetaObject::invokeMethod(this, [this] { if (!FLoaded) BuildTree(); }, Qt::QueuedConnection);
}

QString TDirTreeView::NodePath(const QTreeWidgetItem* Node)
{
    return Node ? Node->data(0, PathRole).toString() : QString();
}

void TDirTreeView::BuildTree()
{
    if (FLoading)
        return;
    FLoading = true;
    // Clearing the tree drops the current item. Unblocked, that would run SelectionChanged and
    // empty FDirectory, which Reload still needs.
    const QSignalBlocker block(this);
    clear();
    FRootNode = new QTreeWidgetItem(this, {QStringLiteral("Computer")});
    FRootNode->setIcon(0, Icons().icon(QFileIconProvider::Computer));
    FRootNode->setFlags(Qt::ItemIsEnabled); // cannot be selected
    const QList<TDrivePlace> places = PlaceSource ? PlaceSource() : ComputerPlaces();
    // The home folder and "/" are both dtFixed, so a filter without that bit removes both.
    for (const TDrivePlace& place : places) {
        // A place is not looked at here: a mount point is a folder, and a share that hangs would keep the
        // dialog from showing. One known not to answer says so.
        if (!(FDriveTypes & DriveTypeBit(place.Type)))
            continue;
        auto* node = new QTreeWidgetItem(FRootNode, {place.Name});
        node->setData(0, PathRole, DirWithSlash(place.Path));
        node->setToolTip(0, DisplayFileName(place.Path));
        node->setIcon(0, Icons().icon(place.Type == dtNetwork ? QFileIconProvider::Network : QFileIconProvider::Drive));
        node->setChildIndicatorPolicy(FDrivesOnly ? QTreeWidgetItem::DontShowIndicator
                                                  : QTreeWidgetItem::ShowIndicator);
        // With drives only, a place counts as loaded, so neither expanding it nor SelectPath reads
        // its folders.
        node->setData(0, LoadedRole, FDrivesOnly);
        // Must follow the lines above, since MarkNotAnswering overrides the tooltip, the indicator
        // and LoadedRole set there.
        if (place.Path != QLatin1String("/") && MountNotAnswering(MountPointOf(place.Path)))
            MarkNotAnswering(node);
    }
    FRootNode->setExpanded(true);
    FLoaded = true;
    FLoading = false;
}

void TDirTreeView::MarkNotAnswering(QTreeWidgetItem* Node)
{
    // Counting as loaded keeps later expansions from waiting for the folder again; only a rebuild
    // of the tree gives it another try.
    Node->setData(0, LoadedRole, true);
    Node->setData(0, NoAnswerRole, true);
    Node->setText(0, Node->text(0) + QStringLiteral(" (antwortet nicht)"));
    Node->setToolTip(0, QStringLiteral("Der Ordner \"%1\" antwortet nicht. Ist das Netzlaufwerk oder der "
                                       "Datenträger noch verbunden?")
                            .arg(DisplayFileName(NodePath(Node))));
    Node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

bool TDirTreeView::NotAnswering(const QTreeWidgetItem* Node)
{
    return Node && Node->data(0, NoAnswerRole).toBool();
}

// Reads one level only. Callers check LoadedRole first, as a second call would add the same
// children again.
void TDirTreeView::LoadChildren(QTreeWidgetItem* Node)
{
    const QString path = NodePath(Node);
    // Looked at with a bound first: the folders of a share that hangs are not listed.
    if (NotAnswering(Node) || ProbePath(path, ProbeWaitMs) == TPathAnswer::NoAnswer) {
        if (!NotAnswering(Node))
            MarkNotAnswering(Node);
        return;
    }
    const TScreenCursor busy;
    Node->setData(0, LoadedRole, true);
    QDir dir(path);
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Sorted by name as the file manager does, ignoring case.
    std::sort(names.begin(), names.end(),
              [](const QString& A, const QString& B) { return QString::localeAwareCompare(A.toLower(), B.toLower()) < 0; });
    for (const QString& name : names) {
        auto* child = new QTreeWidgetItem(Node, {name});
        child->setData(0, PathRole, path + name + QLatin1Char('/'));
        child->setIcon(0, Icons().icon(QFileIconProvider::Folder));
        // Each child gets an expand mark without a look inside, which would cost a disk access per
        // folder. The mark goes when the child is loaded and turns out empty.
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (names.isEmpty())
        Node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

// Selects the deepest folder of Path that the tree can reach. An empty Path would become "/" here,
// so the callers handle that case themselves.
void TDirTreeView::SelectPath(const QString& Path)
{
    if (!FLoaded)
        BuildTree();
    const QString target = DirWithSlash(QDir::cleanPath(Path));
    // The place whose folder is the longest start of the path.
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; FRootNode && i < FRootNode->childCount(); ++i) {
        QTreeWidgetItem* place = FRootNode->child(i);
        const QString p = NodePath(place);
        // For "/home/anna/Bilder/" both "/" and "/home/anna/" match; the longer one wins and
        // leaves "Bilder/" to walk.
        if (target.startsWith(p) && (!node || p.size() > NodePath(node).size()))
            node = place;
    }
    if (!node)
        return; // nothing matches: nothing is selected
    QString rest = target.mid(NodePath(node).size());
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Loads just the levels above the target; the selected folder itself is listed only when
        // it is expanded.
        if (!node->data(0, LoadedRole).toBool())
            LoadChildren(node);
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < node->childCount() && !found; ++i)
            if (SameName(node->child(i)->text(0), part))
                found = node->child(i);
        // A missing part ends the walk, and the last folder found is selected instead.
        if (!found)
            break;
        node = found;
    }
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    setCurrentItem(node);
    scrollToItem(node);
    // setCurrentItem signals nothing when the node was current already. This call still replaces
    // the path as given in FDirectory with the node's own.
    SelectionChanged();
}

void TDirTreeView::SetDirectory(const QString& Path)
{
    if (Path == FDirectory)
        return;
    FDirectory = Path;
    if (Path.isEmpty()) {
        setCurrentItem(nullptr);
        return;
    }
    SelectPath(Path);
}

// Throws away all loaded levels, so the walk back to FDirectory reads the folders on its way anew.
void TDirTreeView::Reload()
{
    FLoaded = false;
    BuildTree();
    if (!FDirectory.isEmpty())
        SelectPath(FDirectory);
}

void TDirTreeView::SetDrivesOnly(bool Value)
{
    if (Value == FDrivesOnly)
        return;
    // The reload can shorten the selection: with only places shown, "/home/anna/Bilder/" becomes
    // "/home/anna/".
    FDrivesOnly = Value;
    Reload();
}

void TDirTreeView::SetDriveTypes(TDriveTypes Value)
{
    if (Value == FDriveTypes)
        return;
    // A folder on a place now filtered out can still be reached through "/", if that is shown:
    // "/media/anna/STICK/" is then walked part by part.
    FDriveTypes = Value;
    Reload();
}

void TDirTreeView::SetDirLabel(QLabel* Value)
{
    FDirLabel = Value;
    // The label shows the path without its closing "/", but "/" itself stays whole.
    if (FDirLabel)
        FDirLabel->setText(FDirectory.size() > 1 ? FDirectory.chopped(1) : FDirectory);
}

void TDirTreeView::keyPressEvent(QKeyEvent* Event)
{
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(Event);
    // The base class has moved the current item by now, so Directory() is already the new folder
    // when listeners get the click. A key that moves nothing sends none.
    if (QTreeWidgetItem* now = currentItem(); now && now != before)
        emit itemClicked(now, 0);
}

void TDirTreeView::SelectionChanged()
{
    QTreeWidgetItem* node = currentItem();
    // The computer node can become current although it cannot be selected; it counts as no folder.
    FDirectory = node && node != FRootNode ? NodePath(node) : QString();
    if (FDirLabel)
        FDirLabel->setText(FDirectory.size() > 1 ? FDirectory.chopped(1) : FDirectory);
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------- TDlgSelectDirectory

TDlgSelectDirectory::TDlgSelectDirectory(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Verzeichnis auswählen ..."));
    auto* layout = new QVBoxLayout(this);
    LbInfo = new QLabel(this);
    LbInfo->setWordWrap(true);
    layout->addWidget(LbInfo);
    DirTreeView1 = new TDirTreeView(this);
    DirTreeView1->setMinimumSize(320, 313);
    layout->addWidget(DirTreeView1, 1);
    auto* buttons = new QHBoxLayout;
    BtnCreate = new TImgButton(this);
    BtnCreate->SetCaption(QStringLiteral("&Neues Verzeichnis anlegen ..."));
    BtnCreate->OnClick = [this](TObject*) { BtnCreateClick(); };
    buttons->addWidget(BtnCreate);
    buttons->addStretch(1);
    BtnOK = new TImgButton(this);
    BtnOK->SetCaption(QStringLiteral("&OK"));
    BtnOK->SetDefault(true);
    // Execute takes exactly this result of exec() as OK; any other way of closing counts as
    // cancel.
    BtnOK->SetModalResult(1);
    BtnCancel = new TImgButton(this);
    BtnCancel->SetCaption(QStringLiteral("&Abbrechen"));
    BtnCancel->SetModalResult(2);
    BtnCancel->SetCancel(true);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    DirTreeView1->OnChange = [this](TObject*) { BtnCreate->setEnabled(!DirTreeView1->Directory().isEmpty()); };
}

// Starts at OldPath or its nearest existing parent, and with no selection when there is none.
void TDlgSelectDirectory::Prepare(const QString& Info, const QString& OldPath, bool CanCreate)
{
    LbInfo->setText(Info);
    BtnCreate->setVisible(CanCreate);
    QString start = OldPath;
    while (start.size() > 1 && start.endsWith(QLatin1Char('/')))
        start.chop(1);
    // Cuts one name per round: "/home/anna/weg/tief" becomes "/home/anna/weg", then "/home/anna".
    // "/weg" becomes "/", and a relative "weg" becomes empty; both end the loop.
    while (start.size() > 1 && !QFileInfo(start).isDir()) {
        const qsizetype cut = start.lastIndexOf(QLatin1Char('/'));
        start = cut > 0 ? start.left(cut) : (cut == 0 && start.size() > 1 ? QStringLiteral("/") : QString());
    }
    if (!start.isEmpty() && QFileInfo(start).isDir())
        DirTreeView1->SetDirectory(DirWithSlash(start));
    // Set here as well, because OnChange does not come when no folder was selected.
    BtnCreate->setEnabled(!DirTreeView1->Directory().isEmpty());
}

bool TDlgSelectDirectory::Execute(const QString& Info, const QString& OldPath, bool CanCreate, QString& NewPath,
                                  QWidget* AOwner)
{
    TDlgSelectDirectory dlg(AOwner);
    dlg.Prepare(Info, OldPath, CanCreate);
    // OK without a selected folder is treated like cancel.
    if (dlg.exec() == 1 && !dlg.DirTreeView1->Directory().isEmpty()) {
        NewPath = dlg.DirTreeView1->Directory();
        return true;
    }
    NewPath = OldPath;
    return false;
}

bool TDlgSelectDirectory::CreateFolder(const QString& Name)
{
    LastError.clear();
    const QString name = Name.trimmed();
    // One folder's name only: no way up or across, no path.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0))) {
        LastError = QStringLiteral("\"%1\" ist kein gültiger Verzeichnisname.").arg(Name);
        return false;
    }
    const QString base = DirTreeView1->Directory();
    // The test for an empty base comes first, as QDir would take an empty path for the working
    // directory. mkpath also succeeds for a folder that exists, which is then simply selected.
    if (base.isEmpty() || !QDir(base).mkpath(name)) {
        LastError = QStringLiteral("Das Verzeichnis \"%1\" kann nicht angelegt werden.").arg(base + name);
        return false;
    }
    // The parent may have been listed before the folder existed. Reload selects the parent again
    // without listing it, so SetDirectory reads it afresh and finds the new name.
    DirTreeView1->Reload();
    DirTreeView1->SetDirectory(base + name + QLatin1Char('/'));
    DirTreeView1->setFocus();
    return true;
}

void TDlgSelectDirectory::BtnCreateClick()
{
    QString name;
    const QString prompt = QStringLiteral("Es wird in \"") + DirTreeView1->Directory() +
                           QStringLiteral("\"\rein neues Unterverzeichnis angelegt.\rGeben Sie bitte den Verzeichnisnamen ein:");
    if (!InputTextDlg(QStringLiteral("Neues Verzeichnis anlegen"), prompt, name, 300, 255))
        return;
    bool ok = false;
    {
        // The inner block ends the busy cursor before an error message opens.
        const TScreenCursor busy;
        ok = CreateFolder(name);
    }
    if (!ok) {
        TExtDialog msg(this);
        msg.DialogType = mtError;
        msg.Info = {LastError};
        msg.Execute();
    }
}
