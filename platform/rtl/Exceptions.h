// The exception family the system raises, with the German messages of the runtime.
#pragma once

#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>
#include <exception>

// Root of the family: one message held in two forms, for Qt code through Message() and for
// handlers of std::exception through what(). Catch it by reference, since a copy into a base type
// loses the derived class that tells the errors apart.
class Exception : public std::exception, public TObject {
public:
    explicit Exception(const QString& Msg);
    const QString& Message() const { return FMessage; }
    // Lets a derived class build its text after the base is constructed: EFileWriteError passes an
    // empty string up, then sets the message from its own fields.
    void SetMessage(const QString& Msg);
    // The pointer belongs to the exception and is valid until SetMessage is called or the object
    // is destroyed.
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Defines a class that differs from Base in its type alone; the inherited constructor takes the
// message. The closing semicolon is left to the place of use. A base must be defined above the
// classes that name it, so the order of the lines below matters.
#define TAGORA_EXCEPTION(Name, Base)                                                                                   \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    }

TAGORA_EXCEPTION(EAbort, Exception);
TAGORA_EXCEPTION(EConvertError, Exception);
TAGORA_EXCEPTION(EListError, Exception);
// A handler for EListError gets this one as well; where both are caught, the handler for the
// derived class must come first.
TAGORA_EXCEPTION(EStringListError, EListError);
TAGORA_EXCEPTION(EStreamError, Exception);
// EReadError, EWriteError and EClassNotFound derive from this class, so a handler for EStreamError
// gets them too. EFCreateError and EFOpenError are stream errors but no filer errors.
TAGORA_EXCEPTION(EFilerError, EStreamError);
TAGORA_EXCEPTION(EReadError, EFilerError);
TAGORA_EXCEPTION(EWriteError, EFilerError);
TAGORA_EXCEPTION(EFCreateError, EStreamError);
TAGORA_EXCEPTION(EFOpenError, EStreamError);
TAGORA_EXCEPTION(EInOutError, Exception);
TAGORA_EXCEPTION(EOSError, Exception);
TAGORA_EXCEPTION(EOutOfMemory, Exception);
TAGORA_EXCEPTION(EInvalidOperation, Exception);
TAGORA_EXCEPTION(EInvalidPointer, Exception);
TAGORA_EXCEPTION(EInvalidCast, Exception);
TAGORA_EXCEPTION(EArgumentException, Exception);
TAGORA_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
TAGORA_EXCEPTION(ENotSupportedException, Exception);
TAGORA_EXCEPTION(EIntError, Exception);
// Shares no base below Exception with EZeroDivide, which is an EMathError: a handler for one does
// not see the other.
TAGORA_EXCEPTION(EDivByZero, EIntError);
TAGORA_EXCEPTION(ERangeError, EIntError);
TAGORA_EXCEPTION(EIntOverflow, EIntError);
TAGORA_EXCEPTION(EMathError, Exception);
TAGORA_EXCEPTION(EInvalidOp, EMathError);
TAGORA_EXCEPTION(EZeroDivide, EMathError);
TAGORA_EXCEPTION(EOverflow, EMathError);
TAGORA_EXCEPTION(EUnderflow, EMathError);
TAGORA_EXCEPTION(EPrinter, Exception);
TAGORA_EXCEPTION(EInvalidGraphic, Exception);
TAGORA_EXCEPTION(EPropertyError, Exception);
TAGORA_EXCEPTION(EClassNotFound, EFilerError);

// German runtime messages.
namespace RtlMsg {
inline constexpr const char* SReadError = "Stream-Lesefehler";
inline constexpr const char* SWriteError = "Stream-Schreibfehler";
inline constexpr const char* SFCreateError = "Datei %s kann nicht erstellt werden";
// RtlFmt reads its patterns as UTF-8, so the umlauts of these literals come out right only when
// the compiler stores them as UTF-8.
inline constexpr const char* SFOpenError = "Datei %s kann nicht geöffnet werden";
inline constexpr const char* SMemoryStreamError = "Nicht genügend Speicher zum Erweitern eines Datenstroms im Arbeitsspeicher";
inline constexpr const char* SInvalidPropertyValue = "Ungültiger Eigenschaftswert";
inline constexpr const char* SUnknownProperty = "Eigenschaft %s existiert nicht";
// Takes four arguments in this order: "Form", ".", "Width" and "x" give "Fehler beim Lesen von
// Form.Width: x".
inline constexpr const char* SPropertyException = "Fehler beim Lesen von %s%s%s: %s";
// RtlFmt takes strings for %d too, so the number has to be turned into text first:
// QString::number(7) ends the message with "(7)".
inline constexpr const char* SListIndexError = "Listenindex überschreitet das Maximum (%d)";
inline constexpr const char* SListCapacityError = "Kapazität der Liste überschreitet das Maximum (%d)";
inline constexpr const char* SListCountError = "Zu viele Einträge in der Liste (%d)";
inline constexpr const char* SDuplicateString = "Textliste erlaubt keine Duplikate";
inline constexpr const char* SSortedListError = "Operation bei sortierten Textlisten nicht erlaubt";
inline constexpr const char* SInvalidInteger = "'%s' ist keine gültige Ganzzahl";
inline constexpr const char* SInvalidFloat = "'%s' ist kein gültiger Gleitkommawert";
inline constexpr const char* SInvalidDate = "'%s' ist kein gültiges Datum";
inline constexpr const char* SInvalidTime = "'%s' ist keine gültige Zeit";
inline constexpr const char* SInvalidDateTime = "'%s' ist kein gültiges Datum und Zeit";
inline constexpr const char* SInvalidFormat = "Format '%s' ungültig oder nicht kompatibel mit Argument";
inline constexpr const char* SArgumentMissing = "Kein Argument für Format '%s'";
inline constexpr const char* SOverflow = "Gleitkommaüberlauf";
inline constexpr const char* SUnderflow = "Gleitkommaunterlauf";
inline constexpr const char* SZeroDivide = "Gleitkommadivision durch Null";
inline constexpr const char* SDivByZero = "Division durch Null";
inline constexpr const char* SIntOverflow = "Ganzzahlüberlauf";
inline constexpr const char* SRangeError = "Fehler bei Bereichsprüfung";
inline constexpr const char* SOutOfMemory = "Zu wenig Arbeitsspeicher";
inline constexpr const char* SOperationAborted = "Operation abgebrochen";
} // namespace RtlMsg

// Message with %s / %d placeholders filled in order (a tiny subset of Format, enough for the runtime's own errors).
QString RtlFmt(const char* Pattern, std::initializer_list<QString> Args);
