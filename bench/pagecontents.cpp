/*
 * Saves the drawn pages of a print job to a file and loads them again. WritePageContents collects
 * the whole file in memory through a Writer, and ReadPageContents takes it apart with a Reader in
 * the same order: magic, version, title, resolution, fonts, images, pages. The fields carry no
 * names or tags, so a change on one side needs the same change on the other. A Reader that runs
 * short stays failed and hands out zeros and empty lists, which is why its state is checked once
 * more at the end, before Valid looks at the indexes.
 */
#include "pagecontents.h"

#include <QBuffer>
#include <QFile>

#include <cstring>
#include <type_traits>

namespace tokki::bench {
namespace {

// The file is plain blocks of bytes in the machine's own order (it is read
// where it is made): taking a huge record's items apart a number at a time
// through a stream cost the floor more than drawing them.
constexpr quint32 kMagic = 0x544b5043; // "TKPC"
// Raise this whenever FixedItem or the order of the fields changes: a file with another number is
// refused before its contents are read.
constexpr qint32 kVersion = 4;

class Writer {
  public:
    template <typename T> void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    template <typename T> void PutList(const QList<T>& list) {
        static_assert(std::is_trivially_copyable_v<T>);
        // The count is in elements, not bytes: a list of three ints takes 8 + 12 = 20 bytes.
        // GetList relies on this.
        Put(qint64(list.size()));
        bytes.append(reinterpret_cast<const char*>(list.constData()),
                     static_cast<qsizetype>(list.size() * sizeof(T)));
    }
    void PutText(const QString& text) {
        Put(qint64(text.size()));
        bytes.append(reinterpret_cast<const char*>(text.constData()),
                     static_cast<qsizetype>(text.size() * sizeof(QChar)));
    }
    void PutBytes(const QByteArray& data) {
        Put(qint64(data.size()));
        bytes.append(data);
    }
    QByteArray bytes;
};

class Reader {
  public:
    // Keeps bare pointers into the array, which therefore has to outlive the Reader and stay
    // unchanged.
    explicit Reader(const QByteArray& bytes)
        : at_(bytes.constData()), end_(bytes.constData() + bytes.size()) {}
    bool ok() const { return ok_; }
    template <typename T> T Get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        // Take has already moved at_ past the value, so it is copied from just behind. memcpy is
        // needed because a value may start at any address, aligned for T or not.
        if (Take(sizeof(T)))
            std::memcpy(&value, at_ - sizeof(T), sizeof(T));
        return value;
    }
    template <typename T> QList<T> GetList() {
        const qint64 size = Get<qint64>();
        QList<T> list;
        // Dividing the bytes left, rather than multiplying the count, cannot overflow, and the
        // test comes before any memory is taken. With 20 bytes left, 5 ints pass and 6 fail.
        if (size < 0 || size > (end_ - at_) / static_cast<qint64>(sizeof(T))) {
            ok_ = false;
            return list;
        }
        list.resize(static_cast<qsizetype>(size));
        std::memcpy(list.data(), at_, static_cast<size_t>(size) * sizeof(T));
        at_ += size * static_cast<qint64>(sizeof(T));
        return list;
    }
    QString GetText() {
        const QList<char16_t> units = GetList<char16_t>();
        return QString(reinterpret_cast<const QChar*>(units.constData()), units.size());
    }
    QByteArray GetBytes() {
        const QList<char> data = GetList<char>();
        return QByteArray(data.constData(), data.size());
    }

  private:
    // A failure is final: at_ stays where it is, and every later call fails too, even one small
    // enough to fit.
    bool Take(size_t size) {
        if (!ok_ || static_cast<size_t>(end_ - at_) < size) {
            ok_ = false;
            return false;
        }
        at_ += size;
        return true;
    }

    const char* at_;
    const char* end_;
    bool ok_ = true;
};

// The fixed part of an item.
struct FixedItem {
    quint8 kind;
    quint8 penDotted;
    quint8 brushClear;
    qint32 font, x, y, x2, y2;
    qint32 left, top, width, height;
    QRgb penColor;
    qint32 penWidth;
    QRgb brushColor;
    qint32 image;
    double glyphPixelSize;
};

void PutItem(Writer& out, const PageItem& item) {
    // The struct goes into the file as it lies in memory, so the order and types of its members
    // are part of the file format.
    FixedItem fixed{};
    fixed.kind = static_cast<quint8>(item.kind);
    fixed.penDotted = item.penDotted;
    fixed.brushClear = item.brushClear;
    fixed.font = item.font;
    fixed.x = item.x;
    fixed.y = item.y;
    fixed.x2 = item.x2;
    fixed.y2 = item.y2;
    fixed.left = item.rect.left();
    fixed.top = item.rect.top();
    fixed.width = item.rect.width();
    fixed.height = item.rect.height();
    fixed.penColor = item.penColor.rgba();
    fixed.penWidth = item.penWidth;
    fixed.brushColor = item.brushColor.rgba();
    fixed.image = item.image;
    fixed.glyphPixelSize = item.glyphPixelSize;
    out.Put(fixed);
    out.PutText(item.text);
    out.PutList(item.xs);
    out.PutList(item.glyphs);
    out.PutList(item.positions);
}

PageItem GetItem(Reader& in) {
    const auto fixed = in.Get<FixedItem>();
    PageItem item;
    item.kind = static_cast<PageItem::Kind>(fixed.kind);
    item.penDotted = fixed.penDotted != 0;
    item.brushClear = fixed.brushClear != 0;
    item.font = fixed.font;
    item.x = fixed.x;
    item.y = fixed.y;
    item.x2 = fixed.x2;
    item.y2 = fixed.y2;
    item.rect = QRect(fixed.left, fixed.top, fixed.width, fixed.height);
    item.penColor = QColor::fromRgba(fixed.penColor);
    item.penWidth = fixed.penWidth;
    item.brushColor = QColor::fromRgba(fixed.brushColor);
    item.image = fixed.image;
    item.glyphPixelSize = fixed.glyphPixelSize;
    item.text = in.GetText();
    item.xs = in.GetList<int>();
    item.glyphs = in.GetList<quint32>();
    item.positions = in.GetList<QPointF>();
    return item;
}

bool Valid(const PageContents& contents) {
    for (const std::vector<PageItem>& page : contents.pages) {
        for (const PageItem& item : page) {
            // Image has to stay the last Kind, or this test would refuse the kinds added after it.
            if (item.kind > PageItem::Kind::Image)
                return false;
            const bool text = item.kind == PageItem::Kind::Text || item.kind == PageItem::Kind::Run;
            if (text && (item.font < 0 || item.font >= static_cast<int>(contents.fonts.size())))
                return false;
            // Glyphs and positions belong together by index. Written as !(size > 0), the test also
            // refuses a NaN size.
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

} // namespace

bool WritePageContents(const QString& path, const PageContents& contents) {
    Writer out;
    out.Put(kMagic);
    out.Put(kVersion);
    out.PutText(contents.title);
    out.Put(contents.dpi);
    out.Put(qint64(contents.fonts.size()));
    for (const ContentsFont& font : contents.fonts) {
        out.PutText(font.family);
        out.Put(qint32(font.pointSize));
        // One bit for each style, so bold and underlined is 1 + 4 = 5; ReadPageContents tests the
        // same bits.
        out.Put(quint8((font.bold ? 1 : 0) | (font.italic ? 2 : 0) | (font.underline ? 4 : 0) |
                       (font.strikeOut ? 8 : 0)));
    }
    // Images losslessly, as PNG.
    out.Put(qint64(contents.images.size()));
    for (const QImage& image : contents.images) {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        // The file is opened only after everything is encoded, so an image that cannot be saved
        // leaves an earlier file at this path untouched.
        if (!image.save(&png, "PNG"))
            return false;
        out.PutBytes(png.data());
    }
    out.Put(qint64(contents.pages.size()));
    for (const std::vector<PageItem>& page : contents.pages) {
        out.Put(qint64(page.size()));
        for (const PageItem& item : page)
            PutItem(out, item);
    }
    QFile file(path);
    // Opening empties the file, so a failure after that leaves it incomplete. flush brings out
    // errors in bytes that QFile still holds in its buffer.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(out.bytes) == out.bytes.size() && file.flush();
}

bool ReadPageContents(const QString& path, PageContents& contents) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    Reader in(bytes);
    // Up to here the caller's contents are unchanged; after the reset below, a false result can
    // leave them partly filled.
    if (in.Get<quint32>() != kMagic || in.Get<qint32>() != kVersion)
        return false;
    contents = PageContents();
    contents.title = in.GetText();
    contents.dpi = in.Get<double>();
    const auto fonts = in.Get<qint64>();
    // The count comes from the file unchecked. Testing in.ok() each time ends the loop soon after
    // the data runs out, however large the count is.
    for (qint64 i = 0; i < fonts && in.ok(); ++i) {
        ContentsFont font;
        font.family = in.GetText();
        font.pointSize = in.Get<qint32>();
        const auto styles = in.Get<quint8>();
        font.bold = styles & 1;
        font.italic = styles & 2;
        font.underline = styles & 4;
        font.strikeOut = styles & 8;
        contents.fonts.push_back(font);
    }
    const auto images = in.Get<qint64>();
    for (qint64 i = 0; i < images && in.ok(); ++i) {
        QImage image;
        if (!image.loadFromData(in.GetBytes(), "PNG"))
            return false;
        contents.images.push_back(image);
    }
    const auto pages = in.Get<qint64>();
    for (qint64 i = 0; i < pages && in.ok(); ++i) {
        contents.pages.emplace_back();
        const auto items = in.Get<qint64>();
        for (qint64 j = 0; j < items && in.ok(); ++j)
            contents.pages.back().push_back(GetItem(in));
    }
    return in.ok() && Valid(contents);
}

} // namespace tokki::bench
