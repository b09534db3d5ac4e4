#pragma once
// Survey data files for the print tests, written in CP932 as the entry
// program writes them.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tokki::print {
class PreviewWindow;
}

namespace tokki::test {

// Shows the preview and lets it paint its first page, after which it asks
// for the default printer; false when that did not happen within seconds.
bool ShowPreviewWithPrinter(print::PreviewWindow& window);

// The lines of one survey record of insurer 999995: its insured number and
// survey date.
struct SurveyFileLines {
    QString insured = QStringLiteral("0000000123");
    QString date = QStringLiteral("20130521");
    // "999995_0000000123-0000  0020130521" followed by the memo field.
    QString Header() const;
    // An item line: code "0412" and its text.
    QString Item(const QString& code, const QString& text) const;
};
// The header and an item line of the record of insured number 0000000123.
QString HeaderLine(const QString& date = QStringLiteral("20130521"));
QString ItemLine(const QString& code, const QString& text);
// Writes the lines in CP932 with CR LF; returns the path.
QString WriteSurveyFile(const QString& path, const QStringList& lines);
// n notes of item codes cycling through the groups, each with the text given.
QStringList RecordLines(int notes, const QString& text);

// Runs a program of the app folder or the tests folder and waits for it.
struct ProcessResult {
    int exitCode = -1;
    QString standardError;
};
ProcessResult RunProgram(const QString& program, const QStringList& arguments,
                         const QStringList& extraEnvironment = {}, int timeoutMs = 60000);
// A runtime folder of its own (mode 0700) so that process tests do not
// meet the single-instance lock of another test.
QString PrivateRuntimeFolder(const QString& parent);

// An X display of the test's own (Xvfb on a free display number).
class VirtualDisplay {
  public:
    ~VirtualDisplay();
    // False when Xvfb is missing or no display could be started.
    bool Start();
    const QString& name() const { return name_; }

  private:
    QProcess server_;
    QString name_;
};

} // namespace tokki::test
