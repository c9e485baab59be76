#include "fills/ui/FuellungDlgRows.h"

#include "drawing/gdiplus/Makers.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FuellungDlg.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/LineStyle.h"
#include "foundation/styles/LineStyleBox.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QLabel>

#include <cmath>

TFloatInput* TPageRows::Float(QWidget* Parent, const QString& Name, double Min, double Max, double Scale,
                              std::function<float()> Get, std::function<void(float)> Set)
{
    auto* fi = new TFloatInput(Parent);
    fi->SetPrecision(1);
    fi->SetMin(Min);
    fi->SetMax(Max);
    fi->SetIncrement(1);
    SetAccessibleFieldName(fi, Name);
    fi->OnChangeValue = [this, fi, Scale, Set](TObject*) {
        if (FDlg->Updating())
            return;
        Set(float(std::round(fi->Value() * Scale * 1000) / 1000));
        Changed(fi);
    };
    FLoads.push_back([fi, Scale, Get] { fi->SetValue(std::round(double(Get()) / Scale * 100) / 100); });
    return fi;
}

TIntInput* TPageRows::Int(QWidget* Parent, const QString& Name, int32_t Min, int32_t Max,
                          std::function<int32_t()> Get, std::function<void(int32_t)> Set)
{
    auto* ii = new TIntInput(Parent);
    ii->SetMin(Min);
    ii->SetMax(Max);
    ii->SetIncrement(1);
    SetAccessibleFieldName(ii, Name);
    ii->OnChangeValue = [this, ii, Set](TObject*) {
        if (FDlg->Updating())
            return;
        Set(ii->Value());
        Changed(ii);
    };
    FLoads.push_back([ii, Get] { ii->SetValue(Get()); });
    return ii;
}

TMyCheckBox* TPageRows::Check(QWidget* Parent, const QString& Caption, std::function<bool()> Get,
                              std::function<void(bool)> Set)
{
    auto* cb = new TMyCheckBox(Parent);
    cb->SetCaption(Caption);
    cb->OnClick = [this, cb, Set](TObject*) {
        if (FDlg->Updating())
            return;
        Set(cb->Checked());
        Changed(cb);
    };
    FLoads.push_back([cb, Get] { cb->setChecked(Get()); });
    return cb;
}

TKalCheckPanel* TPageRows::CheckPanel(QWidget* Parent, const QString& Caption, std::function<bool()> Get,
                                      std::function<void(bool)> Set)
{
    auto* cp = new TKalCheckPanel(Parent);
    cp->SetCaption(Caption);
    cp->OnChecked = [this, cp, Set](TObject*) {
        if (FDlg->Updating())
            return;
        Set(cp->Checked());
        Changed(cp);
    };
    FLoads.push_back([cp, Get] { cp->SetChecked(Get()); });
    return cp;
}

TLineStyleBox* TPageRows::Line(QWidget* Parent, const QString& Name, std::function<TLineStyle*()> Get)
{
    auto* lb = new TLineStyleBox(Parent);
    lb->setAccessibleName(Name);
    lb->setMinimumSize(ScaleToDpi(120), ScaleToDpi(25));
    lb->OnBtnClick = AskBoxColor;
    lb->OnChanged = [this, lb, Get](TObject*) {
        if (FDlg->Updating())
            return;
        lb->GetInfos(Get());
        Changed(lb);
    };
    FLoads.push_back([lb, Get] { lb->SetInfos(Get()); });
    return lb;
}

void TPageRows::After(QWidget* Control, std::function<void()> Then) { FAfter.emplace_back(Control, std::move(Then)); }

void TPageRows::Row(QGridLayout* Grid, int32_t Row, const QString& Label, QWidget* Control, const QString& Unit)
{
    auto* caption = new QLabel(Label, Control->parentWidget());
    Grid->addWidget(caption, Row, 0);
    Grid->addWidget(Control, Row, 1);
    if (!Unit.isEmpty())
        Grid->addWidget(new QLabel(Unit, Control->parentWidget()), Row, 2);
    if (!qobject_cast<QLabel*>(Control) && Control->accessibleName().isEmpty())
        SetCaptionBuddy(caption, Control);
}

void TPageRows::Load()
{
    for (const auto& l : FLoads)
        l();
}

void TPageRows::Changed(QWidget* Control)
{
    for (const auto& [c, then] : FAfter)
        if (c == Control)
            then();
    if (AfterEach)
        AfterEach();
    FDlg->RepaintPreview();
}
