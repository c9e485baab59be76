/*
 * Derives an object's readable class name from its run-time type information.
 */
#include "platform/rtl/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

TObject::~TObject() = default;

QString TObject::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    // __cxa_demangle allocates with malloc, so the result needs free, which accepts the null of a
    // failed call.
    std::free(demangled);
    const qsizetype colon = name.lastIndexOf(QLatin1String("::"));
    return colon >= 0 ? name.mid(colon + 2) : name;
}
