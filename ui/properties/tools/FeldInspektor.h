// The object overview (TFrmFeldInspektor) beside the work area, with two pages: "Objektübersicht",
// a tree of the current page's fields grouped by field kind, and "Ebenen", the page's layers as rows
// with the buttons that create, rename, duplicate, reorder and delete layers, each one undo step.
//
// The tree is filled from the layer set shown (AktLayers). While the window lives it provides the
// document model's tree hooks: the kind group nodes (GetTypeNodeHook), refreshing, removing and
// selecting a field's node (FeldHooks). A field's node is removed before the field goes, so no node
// ever outlives its field. Selecting in the tree reaches the workspace through OnSelectField.
#pragma once

#include "document/fields/FeldBasis.h"
#include "platform/rtl/Object.h"

#include <QIcon>
#include <QTreeWidget>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QDockWidget;
class QLabel;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TExtDialog;
class TFraLayer;
class TLayer;
class TLayers;
class TPreview;
struct TTypeNodeInfo;

// A node of the overview's tree: on level 0 the group of a field kind, on level 1 a field.
class TTreeNode : public QTreeWidgetItem {
public:
    // A kind's group node.
    TTreeNode(TFeldType FeldType, int32_t SortKey);
    // A field's node.
    explicit TTreeNode(TFeldBasis* Feld);

    int32_t Level() const { return FFeld ? 1 : 0; }
    // The field of a level-1 node, nil on level 0.
    TFeldBasis* Data() const { return FFeld; }
    TFeldType FeldType() const { return FFeldType; }
    int32_t SortKey() const { return FSortKey; }

private:
    TFeldBasis* FFeld = nullptr;
    TFeldType FFeldType = ftKeins;
    int32_t FSortKey = 0;
};

// Select the field (after clearing the selection when ClearSelBuffer), and open its property dialog
// when DoEdit.
using TSelectField = std::function<void(TFeldBasis* Feld, bool ClearSelBuffer, bool DoEdit)>;

// The field tree: mouse presses, releases, double clicks and moves go to the overview.
class TInspektorTree : public QTreeWidget {
public:
    explicit TInspektorTree(QWidget* Parent);
    using QTreeWidget::itemFromIndex;
    std::function<void(QMouseEvent*)> OnMouseDown, OnMouseUp, OnDblClick, OnMouseMove;

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
};

class TFrmFeldInspektor : public QWidget, public TObject {
public:
    explicit TFrmFeldInspektor(QWidget* Parent = nullptr);
    ~TFrmFeldInspektor() override;

    // Keeps the dock, puts the window into it and shows it.
    void DockToMain(QDockWidget* DockPanel);
    QDockWidget* DockPanel() const { return FDockPanel; }
    bool OldFloating() const { return FOldFloating; }

    TSelectField OnSelectField;
    TPreview* Preview() const { return FPreview; }
    void SetPreview(TPreview* Value) { FPreview = Value; }
    // Repaints the layout window after layer changes; unset, the preview is only invalidated.
    std::function<void()> OnRepaint;

    // ---- tree
    // Empties the tree and fills it from the layers of the set shown, bottom layer first.
    void FillInspektorTree();
    // Follows the document: another layer set is shown anew, fields without a node get one, and the
    // layer rows follow their layers. Cheap when nothing changed.
    void Sync();
    void ClearAll();
    TTreeNode* GetTypeNode(TFeldType FeldType, const TTypeNodeInfo& Info);
    TTreeNode* AddFeldNode(TFeldBasis* Feld);
    void UpdateNode(TFeldBasis* Feld);
    void RemoveNode(TFeldBasis* Feld);
    void SelectNode(TFeldBasis* Feld, bool Selected, bool Only);
    // True when a field node is drawn grey: its field lies off the active layer.
    static bool IsGrey(const TTreeNode* Node);
    static QString NodeHint(const TTreeNode* Node);

    // ---- tree, mouse (Shift are the keys held, DoubleClick the second press of a double click)
    void TreeMouseUp(TTreeNode* Node, Qt::KeyboardModifiers Shift, bool DoubleClick);
    void TreeDblClick(TTreeNode* Node);
    // The cursor a move over Node with the keys held shows.
    Qt::CursorShape TreeCursor(const TTreeNode* Node, Qt::KeyboardModifiers Shift) const;

    // ---- layers
    TLayers* ShownLayers() const { return FShownLayers; }
    // Builds the rows of the set shown, top layer first.
    void ShowLayers();
    TFraLayer* Row(const TLayer* Layer) const;
    void CheckLayerBtns();
    void AddLayer(TLayer* NewLayer, TLayer* FieldsFromLayer);
    void DeleteLayer(TLayer* DelLayer, TLayer* NewAktLayer);
    // Makes the layer active and lets the rows follow.
    void ActivateLayer(TLayer* Layer);
    void BtnLayerNewClick();
    void BtnLayerDupClick();
    void BtnLayerEditClick();
    void BtnLayerUpClick();
    void BtnLayerDownClick();
    void BtnLayerTopClick();
    void BtnLayerBottomClick();
    void BtnLayerDelClick();

    // The page control's caption follows the page shown.
    void ShowPage(int32_t Index);

    QTabWidget* PageControl1;
    QWidget *TSFeldInspektor, *TSEbenen;
    TInspektorTree* TVFelder;
    QScrollArea* SBEbenen;
    QWidget* PnEbenenBtns;
    QToolButton *BtnLayerNew, *BtnLayerEdit, *BtnLayerDup, *BtnLayerUp, *BtnLayerDown, *BtnLayerTop,
        *BtnLayerBottom, *BtnLayerDel;
    std::unique_ptr<TExtDialog> DlgDoppelterName;
    // The rename question; unset, the text dialog is shown. Returns false on Cancel.
    std::function<bool(QString& Name)> AskLayerName;
    // The delete question; unset, the delete-layer dialog is shown.
    std::function<bool(TLayer* DelLayer, TLayer*& ToLayer)> AskLayerDelete;

protected:
    void changeEvent(QEvent* Event) override;

private:
    void InstallHooks();
    void RemoveHooks();
    void DropRow(TLayer* Layer);
    void SyncLater();
    // The 16-pixel picture of a field kind, null for kinds without one.
    QIcon KindIcon(TFeldType FeldType);
    // A field node's picture: its kind's, and the "selected" picture while the node is selected.
    QIcon FieldIcon(TFeldType FeldType);
    void MoveLayer(void (TLayers::*Move)(TLayer*));
    void SyncRows();
    void ScrollToActive();
    void Invalidate();
    int32_t SeitenID() const;

    TLayers* FShownLayers = nullptr;
    std::vector<TFraLayer*> FRows;
    // The fields each row showed when it was last filled.
    std::map<const TFraLayer*, std::vector<TFeldBasis*>> FRowFelder;
    QWidget* FRowHost = nullptr;
    QVBoxLayout* FRowLayout = nullptr;
    QDockWidget* FDockPanel = nullptr;
    TPreview* FPreview = nullptr;
    bool FOldFloating = false;
    Qt::KeyboardModifiers FMouseShift;
    bool FMouseDouble = false;
    bool FSyncPending = false;
    std::map<TFeldType, QIcon> FKindIcons;
    std::map<TFeldType, QIcon> FFieldIcons;
};

// The program's one overview, nil while there is none; the document model reaches the tree through it.
extern TFrmFeldInspektor* FeldInspektor;
