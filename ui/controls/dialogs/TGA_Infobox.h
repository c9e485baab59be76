// The program's about window: the program picture over the whole window with the version, the
// legal notice and the OK button laid over it; 600 x 420, not sizeable. Opened from the help menu
// through Execute.
#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class TPaintBox;

class TFrmInfobox : public QDialog {
public:
    explicit TFrmInfobox(QWidget* AOwner = nullptr);

    // Creates, places and shows the window modally.
    static void Execute();

    QLabel* Version() const { return LbVersion; }
    QLabel* Copyright() const { return LbCopyright; }
    QPushButton* OK() const { return BtnOK; }
    // Where the picture is drawn: the largest rectangle of its aspect ratio in the window, centred.
    QRect PictureRect() const;
    const QImage& Graphic() const { return FGraphic; }

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    TPaintBox* PaintBox1;
    QLabel* LbVersion;
    QLabel* LbCopyright;
    QPushButton* BtnOK;
    QImage FGraphic;
};

// The program picture (1000 x 700): the shipped one, else one drawn with the program's name.
QImage InfoboxPicture();
