// The tool window beside the editing of a curved text's path on the work area: the path type, the
// turning of the characters along the path, the two buttons that add or delete a point of a free
// curve, and the two buttons that end the editing, keeping or discarding the changes. The points
// themselves are dragged in the layout window.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class TPreview;
class TTextInfo;

class TFrmEditTextPath : public QWidget {
public:
    explicit TFrmEditTextPath(QWidget* Parent = nullptr);
    ~TFrmEditTextPath() override;

    // Starts editing TextInfo: keeps a copy to go back to and shows the window.
    void ShowForm(TTextInfo* TextInfo, TPreview* Preview);
    TTextInfo* TextInfo() const { return FOrgTextInfo; }
    // The curve's entry names its number of points; called after a point was added or deleted.
    void UpdatePointCount();

    QToolButton* BtnPointAdd() const { return FBtnPointAdd; }
    QToolButton* BtnPointDel() const { return FBtnPointDel; }
    QComboBox* CBTextPfadTyp() const { return FCBTextPfadTyp; }
    QCheckBox* CBRotateChars() const { return FCBRotateChars; }
    QWidget* PnAnkerpunkte() const { return FPnAnkerpunkte; }
    QPushButton* BtnUebernehmen() const { return FBtnOk; }
    QPushButton* BtnVerwerfen() const { return FBtnCancel; }

    // The window was hidden: the editing mode ends.
    std::function<void()> OnHide;
    // "Übernehmen": the changes are kept (modified flag, property panel).
    std::function<void()> OnAccept;
    // A point button went down or up: the work area's cursor follows the point mode.
    std::function<void()> OnPointMode;

protected:
    void hideEvent(QHideEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;

private:
    void Changed();
    void Repaint();

    TTextInfo* FOrgTextInfo = nullptr;
    std::unique_ptr<TTextInfo> FOldTextInfo;
    TPreview* FPreview = nullptr;
    bool FUpdating = false;
    QComboBox* FCBTextPfadTyp;
    QCheckBox* FCBRotateChars;
    QWidget* FPnAnkerpunkte;
    QToolButton* FBtnPointAdd;
    QToolButton* FBtnPointDel;
    QPushButton* FBtnOk;
    QPushButton* FBtnCancel;
};
