// A tree of the computer's places and folders, loaded lazily as the user expands it, and the folder
// picker around it. On this system the "drives" of level 1 are the home folder, the file system's
// root and the mounted volumes (removable media, network shares, optical discs, RAM disks), each kept
// when its kind is among DriveTypes. Every node keeps its folder's path on disk, so a shown name that
// differs from the disk name never breaks the way back to the folder.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>
#include <QFlags>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <cstdint>
#include <functional>

class QLabel;
class TImgButton;

enum TDriveType : int32_t { dtUnknown, dtNoDrive, dtFloppy, dtFixed, dtNetwork, dtCDROM, dtRAM };
using TDriveTypes = uint32_t; // bit (1 << TDriveType)
inline constexpr TDriveTypes DriveTypeBit(TDriveType T) { return 1u << uint32_t(T); }
inline constexpr TDriveTypes DefaultDriveTypes = DriveTypeBit(dtFloppy) | DriveTypeBit(dtFixed) |
                                                 DriveTypeBit(dtNetwork) | DriveTypeBit(dtCDROM) | DriveTypeBit(dtRAM);

// One place of level 1: its folder, shown name and kind.
struct TDrivePlace {
    QString Path; // with trailing "/"
    QString Name;
    TDriveType Type;
};
// The places of this computer, in the order the tree shows them.
QList<TDrivePlace> ComputerPlaces();
// The kind of a mounted file system by its type name ("nfs", "tmpfs", "iso9660" …) and mount point.
TDriveType DriveTypeOf(const QByteArray& FileSystemType, const QString& RootPath);

class TDirTreeView : public QTreeWidget, public TObject {
public:
    explicit TDirTreeView(QWidget* AOwner = nullptr);

    // The selected folder with trailing "/", empty when none.
    QString Directory() const { return FDirectory; }
    // Selects Path, loading the levels on the way; ignored when equal to the current value.
    void SetDirectory(const QString& Path);
    QLabel* DirLabel() const { return FDirLabel; }
    void SetDirLabel(QLabel* Value);
    bool DrivesOnly() const { return FDrivesOnly; }
    void SetDrivesOnly(bool Value);
    TDriveTypes DriveTypes() const { return FDriveTypes; }
    void SetDriveTypes(TDriveTypes Value);
    bool Loaded() const { return FLoaded; }
    // Rebuilds the tree and selects Directory again.
    void Reload();
    // The folder of a node, with trailing "/"; empty for the computer node or none.
    static QString NodePath(const QTreeWidgetItem* Node);
    // Whether the node's folder did not answer (a share that hangs): it is shown so, with no sub-folders.
    static bool NotAnswering(const QTreeWidgetItem* Node);
    // The places that the tree may show, for tests and other callers; ComputerPlaces() by default.
    std::function<QList<TDrivePlace>()> PlaceSource;

    // After each change of the selection, once Directory is updated.
    std::function<void(TObject*)> OnChange;

    QTreeWidgetItem* RootNode() const { return FRootNode; }

protected:
    // A folder chosen with the keys counts as a clicked one (itemClicked).
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void BuildTree();
    void LoadChildren(QTreeWidgetItem* Node);
    void MarkNotAnswering(QTreeWidgetItem* Node);
    void SelectPath(const QString& Path);
    void SelectionChanged();

    QPointer<QLabel> FDirLabel;
    QString FDirectory;
    bool FDrivesOnly = false;
    bool FLoading = false;
    bool FLoaded = false;
    TDriveTypes FDriveTypes = DefaultDriveTypes;
    QTreeWidgetItem* FRootNode = nullptr;
};

class TDlgSelectDirectory : public QDialog, public TObject {
public:
    explicit TDlgSelectDirectory(QWidget* AOwner = nullptr);

    // True on OK; NewPath gets the chosen folder (with trailing "/"), or OldPath on cancel.
    static bool Execute(const QString& Info, const QString& OldPath, bool CanCreate, QString& NewPath,
                        QWidget* AOwner = nullptr);

    // The steps of Execute before the showing.
    void Prepare(const QString& Info, const QString& OldPath, bool CanCreate);
    // Creates the folder Name below the selected one and selects it; false (with a German message
    // in LastError) for a name that is not one folder's name or a folder that cannot be made.
    bool CreateFolder(const QString& Name);
    void BtnCreateClick();

    QLabel* LbInfo;
    TDirTreeView* DirTreeView1;
    TImgButton* BtnOK;
    TImgButton* BtnCancel;
    TImgButton* BtnCreate;
    QString LastError;
};
