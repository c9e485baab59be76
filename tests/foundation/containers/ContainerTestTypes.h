// Shared fixtures of the container tests: keyed objects that report their destruction, and
// string-list / list-view stand-ins that record what the fill operations add.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct TKeyObj : TObject {
    TKeyObj(int K, std::vector<int>* FreedLog = nullptr) : Key(K), Freed(FreedLog) {}
    ~TKeyObj() override
    {
        if (Freed)
            Freed->push_back(Key);
    }
    int Key;
    std::vector<int>* Freed;
};

inline int KeyOf(const TObject* Obj) { return static_cast<const TKeyObj*>(Obj)->Key; }

struct FakeStrings {
    void Clear()
    {
        Texts.clear();
        Objects.clear();
        ++Clears;
    }
    void AddObject(const QString& S, TObject* Obj)
    {
        Texts.append(S);
        Objects.push_back(Obj);
    }
    QStringList Texts;
    std::vector<TObject*> Objects;
    int Clears = 0;
};

struct FakeListItems {
    struct Item {
        void SetCaption(const QString& S) { Caption = S; }
        void SetData(void* P) { Data = P; }
        QString Caption;
        void* Data = nullptr;
    };
    void Clear() { Items.clear(); }
    Item* Add() { return &Items.emplace_back(); }
    std::vector<Item> Items;
};

// Runs Action and gives the message of the list error it raises ("" when none, "other" for another kind).
inline QString ListErrorOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const EListError& e) {
        return e.Message();
    } catch (...) {
        return QStringLiteral("other");
    }
    return QString();
}
