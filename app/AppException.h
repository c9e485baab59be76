// The application's exception handler: an exception that leaves a command or an event handler is shown
// in a message box (a printer's with the printer named) and the program goes on.
#pragma once

#include <QApplication>

#include <exception>

// Shows E: a printer exception as "Fehler bei Zugriff auf Drucker!", a file that could not be written as
// "Datei nicht gespeichert" (no advice to quit), any other as "Schwerer Programm-Fehler".
void ApplicationException(const std::exception& E);

// Runs Fn and hands an exception that leaves it to ApplicationException.
template <class F>
void GuardCommand(F&& Fn)
{
    try {
        Fn();
    } catch (const std::exception& e) {
        ApplicationException(e);
    }
}

// The program's application object: exceptions from event handlers reach ApplicationException instead of
// ending the program.
class TTagoraApplication : public QApplication {
public:
    TTagoraApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}
    bool notify(QObject* Receiver, QEvent* Event) override;
};
