/*
 * Talks to the program's server: commands go out as a scrambled query and are answered by
 * KEY=value lines or a scrambled byte stream, while files are fetched by their address. Every
 * request passes through Get, which applies the size and time limits of the single call.
 * SendCommand keeps its answer in FAnswer for the AnswerAs functions, so they have to be called
 * before the next command replaces it. SendCommand reports failures as false, whereas the stream
 * and file functions let exceptions through. HTTPClient returns one shared client that shows its
 * progress in the status window.
 */
#include "app/online/HTTPClientStuff.h"

#include "app/online/ServerKeys.h"
#include "foundation/stream/ValueStream.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/dialogs/Status.h"

#include <QIODevice>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <zlib.h>

namespace {

// The key repeats after 512 entries. Index must not be negative, since the remainder would then be
// negative too and point outside the table.
uint8_t Key(int32_t Index) { return uint8_t(ServerKeys::KeyTable[size_t(Index % 512)] & 0xFF); }

// Reads two hex digits and gives 0 when they are cut off or unreadable. The test for v >= 0 is
// needed because toInt accepts a sign, so "-1" would otherwise come through as a number.
int32_t HexPair(const QString& S, qsizetype Pos) // Pos 0-based of the first digit
{
    if (Pos + 1 >= S.size())
        return 0;
    bool ok = false;
    const int32_t v = S.mid(Pos, 2).toInt(&ok, 16);
    return ok && v >= 0 ? v : 0;
}

QString Hex2(int32_t V) { return QStringLiteral("%1").arg(V & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

// Clearing first removes the content of an earlier request. With empty Bytes the stream stays at
// size 0, which callers take as "no data".
void WriteAll(TMemoryStream* Stream, const QByteArray& Bytes)
{
    Stream->Clear();
    if (!Bytes.isEmpty())
        Stream->WriteBytes(Bytes);
}

} // namespace

QString BuildServerCommand(const QString& Command, const QString& Params)
{
    QString s = QStringLiteral("CMD=") + Command;
    if (!Params.isEmpty())
        s += QLatin1Char('&') + Params;
    return s;
}

// The separator is left out for the first parameter: an empty query with a and 1 gives "a=1", and
// adding b and 2 gives "a=1&b=2".
QString AppendQueryParam(const QString& Query, const QString& Key, const QString& Value)
{
    return Query + (Query.isEmpty() ? QString() : QStringLiteral("&")) + Key + QLatin1Char('=') + Value;
}

// Writes the start index and then each character, combined by XOR with the next key entry, as "%"
// and two hex digits. Start index 5 gives "%05", and the first character uses entry 5, the second
// entry 6. A negative StartIndex picks a random one.
QString ScrambleQuery(const QString& Query, int32_t StartIndex)
{
    // The index has to fit into two hex digits, so it is kept below 256: 300 becomes 44. While
    // running through the text it may go on up to 511 before it wraps.
    int32_t index = StartIndex >= 0 ? StartIndex % 256 : int32_t(QRandomGenerator::global()->bounded(256));
    const QByteArray bytes = StringToAnsi(Query);
    QString out = QLatin1Char('%') + Hex2(index);
    for (const char c : bytes) {
        out += QLatin1Char('%') + Hex2(uint8_t(c) ^ Key(index));
        index = (index + 1) % 512;
    }
    return out;
}

// Reverses ScrambleQuery: the first group gives the start index, and the same XOR restores each
// byte. In "%05%41%42" the index stands at position 1 and the data at 4 and 7.
QString DescrambleAnswer(const QString& Answer)
{
    QByteArray bytes;
    int32_t index = HexPair(Answer, 1);
    // Groups of three: the digits of group k stand at (0-based) 3k+1 and 3k+2.
    for (qsizetype pos = 4; pos < Answer.size() - 1; pos += 3) {
        bytes += char(uint8_t(HexPair(Answer, pos)) ^ Key(index));
        index = (index + 1) % 512;
    }
    return AnsiToString(bytes);
}

// The binary counterpart: one byte with the start index, then the data. StartIndex has to lie
// between 0 and 255, because the leading byte holds no more and DescrambleStream begins from that
// byte.
QByteArray ScrambleBytes(const QByteArray& Plain, int32_t StartIndex)
{
    QByteArray out(1, char(StartIndex & 0xFF));
    for (qsizetype k = 0; k < Plain.size(); ++k)
        out += char(uint8_t(Plain[k]) ^ Key(int32_t((StartIndex + k) % 512)));
    return out;
}

// Works in place. The start index stays as the first byte, so the position is set to 1, where the
// data begins; an empty stream is left alone.
void DescrambleStream(TMemoryStream* Stream)
{
    const int64_t size = Stream->Size();
    if (size <= 0)
        return;
    char* data = Stream->Memory();
    const int32_t start = uint8_t(data[0]);
    for (int64_t k = 1; k < size; ++k)
        data[k] = char(uint8_t(data[k]) ^ Key(int32_t((start + k - 1) % 512)));
    Stream->SetPosition(1);
}

// Reads fixed columns and ignores the separators, as in "2024-03-05 14:30:00". Missing parts take
// defaults, so "2024" means the first of January at midnight. An impossible date or time gives 0.
TDateTime ParseServerDateTime(const QString& Text)
{
    // Pos counts from 1. The length test refuses a field that is cut off: in "2024-3" the month
    // has one digit instead of two, so it falls back to 1.
    auto field = [&](qsizetype Pos, qsizetype Len, int32_t Default) {
        bool ok = false;
        const int32_t v = Text.mid(Pos - 1, Len).toInt(&ok);
        return ok && Text.size() >= Pos - 1 + Len ? v : Default;
    };
    const int32_t year = field(1, 4, 0), month = field(6, 2, 1), day = field(9, 2, 1);
    const int32_t hour = field(12, 2, 0), minute = field(15, 2, 0), second = field(18, 2, 0);
    TDateTime d = 0, t = 0;
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, minute, second, 0, t))
        return 0;
    return d + t;
}

// Replaces spaces and umlauts and nothing else, so it can be applied to a complete address: "Grün
// 1" becomes "Gru:n%201".
QString EncodeServerFileName(const QString& Filename)
{
    QString s = Filename;
    s.replace(QStringLiteral(" "), QStringLiteral("%20"));
    s.replace(QStringLiteral("Ä"), QStringLiteral("A:"));
    s.replace(QStringLiteral("Ö"), QStringLiteral("O:"));
    s.replace(QStringLiteral("Ü"), QStringLiteral("U:"));
    s.replace(QStringLiteral("ä"), QStringLiteral("a:"));
    s.replace(QStringLiteral("ö"), QStringLiteral("o:"));
    s.replace(QStringLiteral("ü"), QStringLiteral("u:"));
    return s;
}

// ---------------------------------------------------------------- THTTPClient

THTTPClient::THTTPClient(bool ShowProgress)
    : FIdHTTP(std::make_unique<THttpClient>()),
      FServerHost(ServerKeys::ServerHost()),
      FServerURL(FServerHost + ServerKeys::CommandPath()),
      FAnswer(std::make_unique<TStringList>()),
      FShowProgress(ShowProgress)
{
    FIdHTTP->OnWorkBegin = [this](int64_t CountMax) { FCountMax = CountMax; };
    FIdHTTP->OnWork = [this](int64_t Count) {
        // Turns the byte count into a percentage, 50 of 200 bytes being 25. While the total is
        // unknown it is 0, and the test also avoids dividing by it.
        if (FShowProgress && FCountMax > 0)
            FrmStatus()->SetValue(int32_t(std::lround(double(Count) * 100.0 / double(FCountMax))));
    };
}

THTTPClient::~THTTPClient() = default;

// Makes one request with limits of its own. They can tighten those set on the client but not
// loosen them: the smaller size and the earlier deadline apply.
QByteArray THTTPClient::Get(const QString& Url, int64_t MaxBytes, QDeadlineTimer Deadline, QIODevice* Target)
{
    // Puts the client's settings back on return and on an exception alike, so one call's limits do
    // not leak into the next.
    struct TRestore {
        THttpClient* Client;
        int64_t Bytes;
        QDeadlineTimer Deadline;
        QIODevice* Target;
        ~TRestore()
        {
            Client->Limits.MaxBytes = Bytes;
            Client->Deadline = Deadline;
            Client->Target = Target;
        }
    } restore{FIdHTTP.get(), FIdHTTP->Limits.MaxBytes, FIdHTTP->Deadline, FIdHTTP->Target};
    FIdHTTP->Limits.MaxBytes = std::min(restore.Bytes, MaxBytes);
    if (!Deadline.isForever() && (restore.Deadline.isForever() || Deadline < restore.Deadline))
        FIdHTTP->Deadline = Deadline;
    FIdHTTP->Target = Target;
    return FIdHTTP->Get(Url);
}

QString THTTPClient::DirParams(const QString& DirName) const
{
    return AppendQueryParam(AppendQueryParam(QString(), ServerKeys::KeyFolder(), DirName), ServerKeys::KeyFlag(),
                            QStringLiteral("1"));
}

// Sends a command and keeps the decoded answer lines. It succeeds only if the answer repeats the
// command's name, so a page from some other source does not pass as an answer.
bool THTTPClient::SendCommand(const QString& Command, const QString& Params)
{
    try {
        const QByteArray body = Get(FServerURL + QLatin1Char('?') + ScrambleQuery(BuildServerCommand(Command, Params)));
        FAnswer->SetText(DescrambleAnswer(QString::fromLatin1(body)));
    } catch (...) {
        // Every failure, a redirect included, is a command without answer.
        FAnswer->Clear();
        return false;
    }
    return AnswerAsString(ServerKeys::KeyEcho()) == Command;
}

bool THTTPClient::SendCommandToStream(const QString& Command, const QString& Params, TMemoryStream* Stream)
{
    return SendCommandToStreamLimited(Command, Params, Stream, INT64_MAX);
}

// Leaves the stream at position 1, behind the start index. An empty body gives false, but a failed
// request throws, unlike in SendCommand.
bool THTTPClient::SendCommandToStreamLimited(const QString& Command, const QString& Params, TMemoryStream* Stream,
                                             int64_t MaxBytes, QDeadlineTimer Deadline)
{
    WriteAll(Stream,
             Get(FServerURL + QLatin1Char('?') + ScrambleQuery(BuildServerCommand(Command, Params)), MaxBytes, Deadline));
    if (Stream->Size() == 0)
        return false;
    DescrambleStream(Stream);
    return true;
}

bool THTTPClient::CheckConnection() { return SendCommand(ServerKeys::CmdCheck(), QString()); }

bool THTTPClient::DownloadFile(const QString& Filename, TMemoryStream* Stream)
{
    return DownloadFileLimited(Filename, Stream, INT64_MAX);
}

bool THTTPClient::DownloadFileLimited(const QString& Filename, TMemoryStream* Stream, int64_t MaxBytes,
                                      QDeadlineTimer Deadline)
{
    WriteAll(Stream, Get(EncodeServerFileName(Filename), MaxBytes, Deadline));
    Stream->SetPosition(0);
    // Ten bytes or fewer count as no file. The stream holds them nevertheless.
    return Stream->Size() > 10;
}

bool THTTPClient::DownloadTextFile(const QString& Filename, QString& Text)
{
    return DownloadTextFileLimited(Filename, Text, INT64_MAX);
}

bool THTTPClient::DownloadTextFileLimited(const QString& Filename, QString& Text, int64_t MaxBytes,
                                          QDeadlineTimer Deadline)
{
    TMemoryStream buffer;
    if (!DownloadFileLimited(Filename, &buffer, MaxBytes, Deadline))
        return false;
    Text = AnsiToString(buffer.ToBytes());
    return true;
}

bool THTTPClient::DownloadTexturInfo(const QString& Filename, QString& Text)
{
    // An information text is a few lines: its answer has a cap and a time of its own.
    return DownloadTextFileLimited(FServerHost + ServerKeys::TexturePath() + Filename + ServerKeys::TextureInfoSuffix(),
                                   Text, MaxInfoTextBytes, ShortFetchDeadline());
}

bool THTTPClient::DownloadTextur(const QString& Filename, TMemoryStream* Stream)
{
    return DownloadFileLimited(FServerHost + ServerKeys::TexturePath() + Filename, Stream, MaxPackageBytes);
}

// Writes the package to Target as it arrives. The result is judged by how far the position moved,
// so Target may already contain data; as with the other downloads, more than ten bytes are needed.
bool THTTPClient::DownloadTextur(const QString& Filename, QIODevice* Target)
{
    const qint64 start = Target->pos();
    Get(EncodeServerFileName(FServerHost + ServerKeys::TexturePath() + Filename), MaxPackageBytes,
        QDeadlineTimer(QDeadlineTimer::Forever), Target);
    return Target->pos() - start > 10;
}

bool THTTPClient::DownloadVorlage(const QString& Filename, TMemoryStream* Stream)
{
    return DownloadFile(FServerHost + ServerKeys::TemplatePath() + Filename, Stream);
}

bool THTTPClient::GetDirEntries(const QString& DirName, TMemoryStream* Stream)
{
    return SendCommandToStream(ServerKeys::CmdDirEntries(), DirParams(DirName), Stream);
}

// The answer holds the command's name, then a "T" before each file name; any other mark ends the
// list. Filenames is emptied first, so old entries do not survive a failure.
bool THTTPClient::GetTextFiles(const QString& DirName, TStringList* Filenames)
{
    Filenames->Clear();
    TMemoryStream stream;
    const QString command = ServerKeys::CmdTextFiles();
    const bool result =
        SendCommandToStreamLimited(command, DirParams(DirName), &stream, MaxFileListBytes, ShortFetchDeadline());
    stream.SetPosition(1);
    TReader reader(&stream, 1024);
    if (reader.ReadString() != command)
        return false;
    while (reader.ReadString() == QLatin1String("T"))
        Filenames->Add(reader.ReadString());
    return result;
}

// Downloads a zlib stream and unpacks it in pieces of 64 KB. Stream is written only after
// everything has been unpacked, so damaged data leaves its old content untouched.
bool THTTPClient::ReadCompressed(const QString& ServerFile, TMemoryStream* Stream)
{
    TMemoryStream buffer;
    const bool result = DownloadFile(ServerFile, &buffer);
    if (!result)
        return false;
    const QByteArray packed = buffer.ToBytes();
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw EHttpError(QStringLiteral("Die komprimierten Daten können nicht entpackt werden."));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    zs.avail_in = uInt(packed.size());
    QByteArray out;
    char chunk[65536];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof(chunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Each way out of the loop has to call inflateEnd first, since zlib's working memory is
        // not freed by the exception.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw EHttpError(QStringLiteral("Die komprimierten Daten vom Server sind beschädigt."));
        }
        out.append(chunk, qsizetype(sizeof(chunk) - zs.avail_out));
        // The size is checked after every piece, so a small download that unpacks to a huge result
        // is stopped at most one piece beyond the cap.
        if (out.size() > MaxInflatedBytes) {
            inflateEnd(&zs);
            throw EHttpError(QStringLiteral("Die komprimierten Daten vom Server sind zu groß."));
        }
        // The input is used up and the output piece is not full, yet the end mark has not come:
        // the data was cut off. A full piece proves nothing, as zlib may still hold output, so the
        // loop goes on.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            throw EHttpError(QStringLiteral("Die komprimierten Daten vom Server sind unvollständig."));
        }
    }
    inflateEnd(&zs);
    WriteAll(Stream, out);
    Stream->SetPosition(0);
    return result;
}

bool THTTPClient::AnswerAsBoolean(const QString& Key) const { return AnswerAsString(Key) == QLatin1String("T"); }

TDateTime THTTPClient::AnswerAsDateTime(const QString& Key) const { return ParseServerDateTime(AnswerAsString(Key)); }

// A missing key and unreadable text both give 0, the same as a real 0.
int32_t THTTPClient::AnswerAsInteger(const QString& Key) const
{
    bool ok = false;
    const int32_t v = AnswerAsString(Key).toInt(&ok);
    return ok ? v : 0;
}

// The first line with a matching key wins, upper and lower case being equal. The value begins
// after the first "=", so "A=b=c" gives "b=c"; without a match the result is empty.
QString THTTPClient::AnswerAsString(const QString& Key) const
{
    for (int i = 0; i < FAnswer->Count(); ++i) {
        const QString line = FAnswer->Strings(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(Key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

namespace {
std::unique_ptr<THTTPClient> SharedClient;
}

// Creates the client on first use without a lock. It drives the status window, so workers use a
// THTTPClient of their own created with ShowProgress false.
THTTPClient* HTTPClient()
{
    if (!SharedClient)
        SharedClient = std::make_unique<THTTPClient>(true);
    return SharedClient.get();
}

// Pointers obtained from HTTPClient before this are invalid afterwards; a later call creates a new
// client.
void DoneHTTPClient() { SharedClient.reset(); }
