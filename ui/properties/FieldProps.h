// The property panel's model as far as the layout file carries it: the open state of every group of
// every group list, so that the panel's arrangement travels with the file.
//
// The panel itself is not here yet: the lists hold the groups a file named, in its order, and write
// them back; the panel's catalogue of groups will fill them.
#pragma once

#include "platform/rtl/Object.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TReader;
class TWriter;

struct TFieldPropGroupState {
    QString Name; // the class name of the group's frame
    bool Open = true;
};

class TFieldProps : public TObject {
public:
    // The lists in file order: group field to passe-partout, then text to nutrition icons.
    static constexpr int32_t ListCount = 20;
    std::array<std::vector<TFieldPropGroupState>, ListCount> Lists;

    // Version: the file version (the program's lists); SubVersion: the passe-partout list.
    void Read(TReader* Reader, int32_t FileVersion, int32_t SubVersion);
    void Write(TWriter* Writer) const;

private:
    static void ReadList(TReader* Reader, std::vector<TFieldPropGroupState>* List);
};

TFieldProps& FieldProps();
