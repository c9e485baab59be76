// Label-sheet files: the first byte says which file the rest becomes (the standard sheets, the users'
// sheets, the old sheet list or the favourites); the pool loads them as at start-up.
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "document/sheets/EtikettenPool.h"
#include "platform/rtl/Lists.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    StartDocumentModule();
    const QString folder = TFuzzDocument::Path(QStringLiteral("pool"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    TEtikettenDateien files = EtikettenDateienIn({folder, folder, folder, folder});
    const QString* targets[] = {&files.Std, &files.Anw, &files.Alt, &files.Fav};
    QFile f(*targets[Data[0] % 4]);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    f.write(reinterpret_cast<const char*>(Data + 1), qint64(Size - 1));
    f.close();
    Refusable([&] {
        TEtikettenPool pool(files);
        (void)pool.Load();
        TStringList list;
        pool.FillBlattFormate(&list);
        if (pool.Count() > 0) {
            pool.FillEtikettenTypen(&list, pool.Blatt(0));
            pool.FillEtiMasse(&list, pool.Blatt(0));
        }
        TFavoritenPool favourites(&pool, files.Fav);
        (void)favourites.Load();
    });
    return 0;
}
