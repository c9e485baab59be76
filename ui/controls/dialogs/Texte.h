// The hint texts of the program: a table of texts by identifier and the application-wide hint hook
// through which every hint passes. A hint that starts with "#" is the identifier of a text of the
// table; a "~" in a hint breaks the line.
#pragma once

#include "platform/rtl/Object.h"

#include <QMap>
#include <QString>

class TTextPool : public TObject {
public:
    void AddText(const QString& ID, const QString& Text) { FTexts.insert(ID, Text); }
    // The text of the identifier, or "<???>" when it is missing.
    QString GetText(const QString& ID) const { return FTexts.value(ID, QStringLiteral("<\?\?\?>")); }
    int32_t Count() const { return int32_t(FTexts.size()); }
    // The hook: "#..." becomes the pool text, then every "~" a line break (CR). Empty stays empty.
    void ShowHint(QString& HintStr) const;

private:
    QMap<QString, QString> FTexts; // sorted by identifier
};

// The program's table, filled with the program's hint texts on first use.
TTextPool* GlobalTextPool();

// The application's hint colour (light yellow) and hide pause (five times the usual).
inline constexpr uint32_t ApplicationHintColor = 0xE0FFFF;
int32_t ApplicationHintHidePause();

// Sets the application's hint colour and passes every hint of the program's controls through the
// pool (with line breaks shown). Needs the application object; called once at start.
void InitHintTexts();
