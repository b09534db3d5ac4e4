#include "pagecontents.h"

#include <QDataStream>
#include <QFile>

namespace tokki::bench {
namespace {

constexpr quint32 kMagic = 0x544b5043; // "TKPC"
constexpr qint32 kVersion = 2;

QDataStream& operator<<(QDataStream& out, const ContentsFont& font) {
    return out << font.family << qint32(font.pointSize) << font.bold << font.italic
               << font.underline << font.strikeOut;
}

QDataStream& operator>>(QDataStream& in, ContentsFont& font) {
    qint32 size = 0;
    in >> font.family >> size >> font.bold >> font.italic >> font.underline >> font.strikeOut;
    font.pointSize = size;
    return in;
}

QDataStream& operator<<(QDataStream& out, const PageItem& item) {
    out << quint8(item.kind) << qint32(item.font) << qint32(item.x) << qint32(item.y)
        << qint32(item.x2) << qint32(item.y2) << item.rect << item.text << item.xs << item.glyphs
        << item.positions << item.glyphPixelSize << item.penColor << qint32(item.penWidth)
        << item.penDotted << item.brushColor << item.brushClear << qint32(item.image);
    return out;
}

QDataStream& operator>>(QDataStream& in, PageItem& item) {
    quint8 kind = 0;
    qint32 font = 0, x = 0, y = 0, x2 = 0, y2 = 0, penWidth = 0, image = 0;
    in >> kind >> font >> x >> y >> x2 >> y2 >> item.rect >> item.text >> item.xs >> item.glyphs >>
        item.positions >> item.glyphPixelSize >> item.penColor >> penWidth >> item.penDotted >>
        item.brushColor >> item.brushClear >> image;
    item.kind = static_cast<PageItem::Kind>(kind);
    item.font = font;
    item.x = x;
    item.y = y;
    item.x2 = x2;
    item.y2 = y2;
    item.penWidth = penWidth;
    item.image = image;
    return in;
}

template <typename T> void WriteList(QDataStream& out, const std::vector<T>& list) {
    out << quint32(list.size());
    for (const T& one : list)
        out << one;
}

template <typename T> bool ReadList(QDataStream& in, std::vector<T>& list) {
    quint32 size = 0;
    in >> size;
    list.clear();
    for (quint32 i = 0; i < size && in.status() == QDataStream::Ok; ++i) {
        T one;
        in >> one;
        list.push_back(std::move(one));
    }
    return in.status() == QDataStream::Ok;
}

} // namespace

bool WritePageContents(const QString& path, const PageContents& contents) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << contents.title << contents.dpi;
    WriteList(out, contents.fonts);
    WriteList(out, contents.images);
    out << quint32(contents.pages.size());
    for (const std::vector<PageItem>& page : contents.pages)
        WriteList(out, page);
    return out.status() == QDataStream::Ok && file.flush();
}

bool ReadPageContents(const QString& path, PageContents& contents) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    qint32 version = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion)
        return false;
    in >> contents.title >> contents.dpi;
    if (!ReadList(in, contents.fonts) || !ReadList(in, contents.images))
        return false;
    quint32 pages = 0;
    in >> pages;
    contents.pages.clear();
    for (quint32 i = 0; i < pages && in.status() == QDataStream::Ok; ++i) {
        contents.pages.emplace_back();
        if (!ReadList(in, contents.pages.back()))
            return false;
    }
    if (in.status() != QDataStream::Ok)
        return false;
    // Every index within its table.
    for (const std::vector<PageItem>& page : contents.pages) {
        for (const PageItem& item : page) {
            const bool text = item.kind == PageItem::Kind::Text || item.kind == PageItem::Kind::Run;
            if (text && (item.font < 0 || item.font >= static_cast<int>(contents.fonts.size())))
                return false;
            if (item.glyphs.size() != item.positions.size() ||
                (!item.glyphs.isEmpty() && !(item.glyphPixelSize > 0)))
                return false;
            if (item.kind == PageItem::Kind::Image &&
                (item.image < 0 || item.image >= static_cast<int>(contents.images.size())))
                return false;
        }
    }
    return true;
}

} // namespace tokki::bench
