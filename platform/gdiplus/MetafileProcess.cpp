/*
 * Turns metafile bytes into SVG by piping them through a separate program and reading its answer,
 * a header line followed by the picture. ConvertMetafile first looks in a list of recent results
 * keyed by content, then runs the program without holding the lock, and stores the outcome,
 * failures included. One process-wide state holds the converter settings and the list, both
 * guarded by its mutex.
 */
#include "platform/gdiplus/MetafileProcess.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>

#include <cmath>
#include <list>
#include <memory>

namespace GdipCodecs {

namespace {

// More SVG than this from one metafile is treated as a failed conversion.
constexpr qsizetype MaxSvgBytes = qsizetype(256) << 20;
// Both limits apply. Failures cost no bytes in the tally, so this count is what bounds them.
constexpr int MaxKept = 64;
constexpr qsizetype MaxKeptBytes = qsizetype(64) << 20;

// Key is the SHA-256 of the data plus a letter for the kind, so the same bytes read as EMF and as
// WMF are separate entries.
struct TKept {
    QByteArray Key;
    std::shared_ptr<const TConvertedMetafile> Result; // null: the conversion failed
};

// Lock guards all the other fields. KeptBytes must equal the sum of the Svg sizes in Kept.
struct TConverterState {
    QMutex Lock;
    TMetafileConverter Converter;
    std::list<TKept> Kept; // most recently used first
    qsizetype KeptBytes = 0;
};

TConverterState& State()
{
    static TConverterState S;
    return S;
}

QString DefaultProgram()
{
    // The converter is installed beside the executable (tests and benchmarks run from the build folder too).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/tagora-metafile");
}

bool SaneNumber(double V, double Max) { return std::isfinite(V) && V > 0 && V <= Max; }

// Parses "TGMF w h dpix dpiy\n" followed by the SVG.
bool ParseAnswer(const QByteArray& Answer, TConvertedMetafile& Out)
{
    const qsizetype Eol = Answer.indexOf('\n');
    if (Eol < 0 || Eol > 200)
        return false;
    // Two spaces in a row produce an empty part, so such a header fails the count of five.
    const QList<QByteArray> Parts = Answer.left(Eol).split(' ');
    if (Parts.size() != 5 || Parts[0] != "TGMF")
        return false;
    bool Ok[4] = {};
    // Out may be partly filled when a later check fails, so callers must ignore it on false.
    Out.Width = Parts[1].toDouble(&Ok[0]);
    Out.Height = Parts[2].toDouble(&Ok[1]);
    Out.DpiX = Parts[3].toDouble(&Ok[2]);
    Out.DpiY = Parts[4].toDouble(&Ok[3]);
    if (!(Ok[0] && Ok[1] && Ok[2] && Ok[3]))
        return false;
    if (!SaneNumber(Out.Width, 1e7) || !SaneNumber(Out.Height, 1e7) || !SaneNumber(Out.DpiX, 1e5) ||
        !SaneNumber(Out.DpiY, 1e5))
        return false;
    Out.Svg = Answer.mid(Eol + 1);
    return !Out.Svg.isEmpty();
}

bool RunConverter(const TMetafileConverter& Converter, bool Emf, const QByteArray& Data, TConvertedMetafile& Out)
{
    QProcess Process;
    Process.setProgram(Converter.Program.isEmpty() ? DefaultProgram() : Converter.Program);
    Process.setArguments(Converter.Arguments + QStringList{Emf ? QStringLiteral("emf") : QStringLiteral("wmf")});
    Process.setStandardErrorFile(QProcess::nullDevice());
    Process.start(QIODevice::ReadWrite);
    // Starting has its own five seconds; TimeoutMs counts only from the Clock start below.
    if (!Process.waitForStarted(5000))
        return false;
    Process.write(Data);
    // The channel closes once the queued data is written, which gives the converter its end of
    // input.
    Process.closeWriteChannel();
    QByteArray Answer;
    QElapsedTimer Clock;
    Clock.start();
    for (;;) {
        const qint64 Left = Converter.TimeoutMs - Clock.elapsed();
        // Waits in slices of at most 100 ms so that size and time are checked in between. Left
        // must be positive, as a wait of -1 would never time out.
        const bool Finished = Left > 0 && Process.waitForFinished(int(std::min<qint64>(Left, 100)));
        Answer += Process.readAllStandardOutput();
        // The state is tested too, because waitForFinished also returns false for a process that
        // has already ended.
        if (Finished || Process.state() == QProcess::NotRunning)
            break;
        if (Answer.size() > MaxSvgBytes || Clock.elapsed() >= Converter.TimeoutMs) {
            Process.kill();
            Process.waitForFinished(2000);
            return false;
        }
    }
    Answer += Process.readAllStandardOutput();
    // The size is checked again because the last reads can pass the limit after the loop's own
    // test.
    if (Process.exitStatus() != QProcess::NormalExit || Process.exitCode() != 0 || Answer.size() > MaxSvgBytes)
        return false;
    return ParseAnswer(Answer, Out);
}

// The caller holds S.Lock. The size is added before Result is moved from. A 40 MiB SVG followed by
// a 30 MiB one exceeds 64 MiB, so the older is dropped; a single SVG above 64 MiB removes every
// entry, itself included.
void Keep(TConverterState& S, const QByteArray& Key, std::shared_ptr<const TConvertedMetafile> Result)
{
    S.KeptBytes += Result ? Result->Svg.size() : 0;
    S.Kept.push_front({Key, std::move(Result)});
    while (!S.Kept.empty() && (int(S.Kept.size()) > MaxKept || S.KeptBytes > MaxKeptBytes)) {
        S.KeptBytes -= S.Kept.back().Result ? S.Kept.back().Result->Svg.size() : 0;
        S.Kept.pop_back();
    }
}

} // namespace

bool ConvertMetafile(bool Emf, const QByteArray& Data, TConvertedMetafile& Out)
{
    TConverterState& S = State();
    QByteArray Key = QCryptographicHash::hash(Data, QCryptographicHash::Sha256);
    Key.append(Emf ? 'E' : 'W');
    TMetafileConverter Converter;
    {
        QMutexLocker Locked(&S.Lock);
        for (auto It = S.Kept.begin(); It != S.Kept.end(); ++It) {
            if (It->Key != Key)
                continue;
            // Splicing moves the node without copying, so It stays valid for the lines below.
            S.Kept.splice(S.Kept.begin(), S.Kept, It);
            // A remembered failure is answered at once, without starting the converter again.
            if (!It->Result)
                return false;
            Out = *It->Result;
            return true;
        }
        // Copied under the lock, so the run uses one consistent set of settings even if another
        // thread replaces them.
        Converter = S.Converter;
    }
    // Converted outside the lock: another thread may convert the same bytes meanwhile, which is harmless.
    TConvertedMetafile Result;
    const bool Converted = RunConverter(Converter, Emf, Data, Result);
    QMutexLocker Locked(&S.Lock);
    Keep(S, Key, Converted ? std::make_shared<const TConvertedMetafile>(Result) : nullptr);
    // Out is written only on success; after a failure the caller's value is unchanged.
    if (Converted)
        Out = Result;
    return Converted;
}

TMetafileConverter MetafileConverter()
{
    QMutexLocker Locked(&State().Lock);
    return State().Converter;
}

void SetMetafileConverter(const TMetafileConverter& Converter)
{
    TConverterState& S = State();
    QMutexLocker Locked(&S.Lock);
    S.Converter = Converter;
    // Keys do not name the converter, so results made with the previous one would otherwise still
    // be found.
    S.Kept.clear();
    S.KeptBytes = 0;
}

} // namespace GdipCodecs
