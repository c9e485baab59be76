// Root of every class of the system, so that a Sender is always a TObject*.
#pragma once

#include <QString>

#include <functional>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject();

    // The dynamic class name without namespace, e.g. "TObjPool".
    QString ClassName() const;
    template <class T>
    bool InheritsFrom() const
    {
        return dynamic_cast<const T*>(this) != nullptr;
    }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
