// The secrets shared with the maker's server, in one place: the key table of the scrambled queries
// and the hidden texts (host, paths, command and key names). The host can be replaced in the options
// file (section "Internet", key "Server"), which is how a test server on this machine is reached.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace ServerKeys {

// 512 entries; only the low byte of an entry is used.
extern const std::array<uint32_t, 512> KeyTable;

// "http://host[:port]" without trailing "/": the options' value, else the maker's host.
QString ServerHost();
// The maker's host, as the options file's default.
QString DefaultServerHost();

QString CommandPath();       // appended to the host: the command endpoint
QString TexturePath();       // appended to the host: the fill-pattern packages, with trailing "/"
QString TemplatePath();      // appended to the host: the templates, with trailing "/"
QString TextureInfoSuffix(); // of a package's information file
QString CmdCheck();          // connection check
QString CmdDirEntries();     // directory entries
QString CmdTextFiles();      // list of text files
QString KeyFolder();         // query key of a directory request
QString KeyFlag();           // flag key of a directory request
QString KeyEcho();           // answer key that echoes the command
QString TextureServerFolder(); // server folder whose text files list the packages
QString UpdatePath();        // appended to the host: the update base, with trailing "/"

// The online picture gallery.
QString GalleryPath();          // appended to the host: the gallery base, with trailing "/"
QString GalleryIndexName();     // the index file below the gallery base
QString GalleryPreviewSuffix(); // of a preview picture
QString GalleryPictureSuffix(); // of a picture container
QByteArray GalleryIndexType();  // type text of the index
QByteArray GalleryPictureType(); // type text of a picture container
QByteArray GalleryKey();        // key of the picture containers
} // namespace ServerKeys
