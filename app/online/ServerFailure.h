// What the user is told when the maker's server cannot be used: with no connection at all, the
// connection-failure message naming the server and what to check; with an error answer, the
// server's reason. A failed request is never reported as an empty answer ("no updates", "no new
// packages").
#pragma once

#include "platform/net/HttpClient.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The failure of a request to the server, kept for the message; empty when the request worked.
using TServerFailure = std::optional<EHttpError>;

// The server's host name as the messages name it.
QString ServerHostName();
// True when no answer at all came (no connection, no server, no answer in time).
bool IsNoConnection(const EHttpError& Failure);
// The title and lines of the message for Failure.
QString ServerFailureTitle(const EHttpError& Failure);
QStringList ServerFailureLines(const EHttpError& Failure);
// Shows that message over Owner.
void ShowServerFailure(QWidget* Owner, const EHttpError& Failure);
