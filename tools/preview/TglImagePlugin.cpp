// The image-format plugin "tgl": any Qt program that loads a layout file as a picture (a picture control,
// a file dialog's preview) gets the thumbnail stored in its header. Any program on the machine may load
// it, so it carries only the header reader, never the library.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "workspace/printing/PreviewImage.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImageIOPlugin>
#include <QThread>
#include <QTranslator>

#include <algorithm>
#include <mutex>
#include <new>

namespace {

// A stream over the device Qt reads from. A device without positions (a pipe, a socket) is taken whole
// first, in steps as its bytes come, up to what the largest thumbnail's file may hold.
class TDeviceStream : public TStream {
public:
    explicit TDeviceStream(QIODevice* Device) : FDevice(Device)
    {
        if (!Device->isSequential())
            return;
        // The header before the picture takes a few dozen bytes.
        constexpr qint64 most = MaxPreviewImageBytes + 4096;
        constexpr qint64 step = 1 << 16;
        QByteArray bytes;
        while (bytes.size() < most) {
            const qsizetype had = bytes.size();
            bytes.resize(had + qsizetype(std::min(step, most - had)));
            const qint64 n = Device->read(bytes.data() + had, bytes.size() - had);
            bytes.resize(had + std::max<qint64>(n, 0));
            if (n <= 0)
                break;
        }
        FBytes = std::make_unique<TBytesStream>(bytes);
    }
    [[nodiscard]] int64_t Read(void* Buffer, int64_t Count) override
    {
        if (FBytes)
            return FBytes->Read(Buffer, Count);
        const qint64 n = FDevice->read(static_cast<char*>(Buffer), Count);
        return n < 0 ? 0 : n;
    }
    [[nodiscard]] int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override
    {
        if (FBytes)
            return FBytes->Seek(Offset, Origin);
        const int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? FDevice->pos() : FDevice->size();
        FDevice->seek(std::max<int64_t>(0, base + Offset));
        return FDevice->pos();
    }
    int64_t Size() override { return FBytes ? FBytes->Size() : FDevice->size(); }

private:
    QIODevice* FDevice;
    std::unique_ptr<TBytesStream> FBytes;
};

// QImageReader gives a handler no say in its error text: after a failed read it asks for the translation
// of its one message. This answers that question, once, with the refusal the reader just raised on this
// thread.
thread_local QString LastRefusal;

class TRefusalText : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* Context, const char* Source, const char*, int) const override
    {
        if (LastRefusal.isEmpty() || qstrcmp(Context, "QImageReader") != 0 ||
            qstrcmp(Source, "Unable to read image data") != 0)
            return {};
        return std::exchange(LastRefusal, QString());
    }
    bool isEmpty() const override { return false; }
};

// Installed on the application's thread, which the translators' change notice goes to.
void InstallRefusalText()
{
    static std::once_flag once;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    std::call_once(once, [app] {
        QMetaObject::invokeMethod(
            app, [app] { QCoreApplication::installTranslator(new TRefusalText(app)); },
            QThread::currentThread() == app->thread() ? Qt::DirectConnection : Qt::QueuedConnection);
    });
}

class TTglImageHandler : public QImageIOHandler {
public:
    static bool CanRead(QIODevice* Device)
    {
        const QByteArray start = Device ? Device->peek(13) : QByteArray();
        return start.size() == 13 && start.startsWith("\x06\x0B@@TG") && start.endsWith("-TGL@@") &&
            (start[6] == 'X' || start[6] == 'A');
    }
    // A file named as a layout is read as one, to be refused with the reader's message when it is none;
    // any other is taken by its header.
    bool canRead() const override
    {
        if (format() == SPreviewImageExtension)
            return true;
        if (!CanRead(device()))
            return false;
        setFormat(SPreviewImageExtension);
        return true;
    }
    bool read(QImage* Image) override
    {
        TPreviewImage preview;
        try {
            TDeviceStream stream(device());
            preview.LoadFromStream(&stream);
        } catch (const EInvalidGraphic& e) {
            LastRefusal = e.Message();
            return false;
        } catch (const std::bad_alloc&) {
            LastRefusal = QStringLiteral("Fehler beim Lesen des Images");
            return false;
        }
        *Image = preview;
        return true;
    }
    bool supportsOption(ImageOption Option) const override { return Option == Description; }
    QVariant option(ImageOption Option) const override
    {
        return Option == Description ? QVariant(QString::fromUtf8(SPreviewImageDescription)) : QVariant();
    }
};

} // namespace

class TTglImagePlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "tgl.json")

public:
    Capabilities capabilities(QIODevice* Device, const QByteArray& Format) const override
    {
        if (Format == SPreviewImageExtension)
            return CanRead;
        if (!Format.isEmpty() || !Device || !Device->isOpen())
            return {};
        return TTglImageHandler::CanRead(Device) ? CanRead : Capabilities();
    }
    QImageIOHandler* create(QIODevice* Device, const QByteArray& Format) const override
    {
        InstallRefusalText();
        auto* handler = new TTglImageHandler;
        handler->setDevice(Device);
        handler->setFormat(Format);
        return handler;
    }
};

#include "TglImagePlugin.moc"
