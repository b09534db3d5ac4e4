#include "entry/recordworkflow.h"

#include "base/cp932.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tokki::entry {

namespace {

const QString kEnterInsurer = QStringLiteral("保険者番号を入力してください。");
const QString kEnterInsured = QStringLiteral("被保険者番号を入力してください。");

// The focus goes to the field whose number was refused: the insurer
// number is checked first, so it is the insurer field when that number has
// a problem of its own.
std::optional<Refusal> PathRefusal(const PathResult& path, const QString& insurer) {
    if (path.ok())
        return std::nullopt;
    const bool insurerRefused =
        !FileNameNumberProblem(insurer, QStringLiteral("保険者番号")).isEmpty();
    return Refusal{path.error, insurerRefused ? NumberField::Insurer : NumberField::Insured};
}

} // namespace

QString PartialReadNotice() {
    return QStringLiteral("この行とそれより後の行は読み込まれていません。\r\n"
                          "このまま保存すると、読み込まれなかった行はファイルから失われます。\r\n"
                          "保存するときは、その前に確認します。");
}

QString PartialReadSaveQuestion() {
    return QStringLiteral("このデータは途中までしか読み込まれていません。\r\n"
                          "保存すると、読み込まれなかった行はファイルから失われます。\r\n"
                          "保存しますか？（「いいえ」で保存せずに編集に戻ります）");
}

QString KeptLinesNotice(const QStringList& codes) {
    return QStringLiteral("このデータには、項目の一覧にない項目番号「%1」の行があります。\r\n"
                          "これらの行は画面には表示されませんが、保存するときは読み出したとおりに"
                          "残されます。")
        .arg(codes.join(QStringLiteral("」「")));
}

QString ChangedUnderneathQuestion(const QString& path, const QString& asidePath) {
    return QStringLiteral(
               "「%1」は、読み出した後にほかのプログラムなどで変更されています。\r\n"
               "上書きすると、その変更は失われます。上書きしますか？\r\n"
               "（「いいえ」で、入力中の内容を「%2」に保存し、「%1」はそのままにします）")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(asidePath));
}

QString SavedAsideMessage(const QString& asidePath, const QString& path) {
    return QStringLiteral("入力中の内容を「%1」に保存しました。\r\n"
                          "「%2」は変更されたままです。")
        .arg(QDir::toNativeSeparators(asidePath), QDir::toNativeSeparators(path));
}

QString UnstorableCharacters(const SurveyRecord& record) {
    QString found;
    // Whole characters: two that share the first half of a surrogate pair
    // (𠮷 and 𠮟) are two characters.
    const auto collect = [&found](const QString& text) {
        const QString unencodable = ToAnsi(FoldToCp932Forms(text)).unencodable;
        for (const char32_t c : unencodable.toUcs4()) {
            const QString ch = QString::fromUcs4(&c, 1);
            if (!found.toUcs4().contains(c))
                found += ch;
        }
    };
    collect(record.memo);
    for (const QStringList& lines : record.groups) {
        for (const QString& line : lines)
            collect(line);
    }
    return found;
}

QString UnstorableQuestion(const QString& characters) {
    // Each character in brackets, so that a dash or an accent stands out;
    // one that shows nothing (a space of another width, a joiner) by its code.
    QString listed;
    for (const char32_t c : characters.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool invisible = QChar::isSpace(c) || category == QChar::Other_Format ||
                               category == QChar::Other_Control ||
                               category == QChar::Mark_NonSpacing;
        listed +=
            QStringLiteral("「") +
            (invisible ? QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper()
                       : QString::fromUcs4(&c, 1)) +
            QStringLiteral("」");
    }
    return QStringLiteral("次の文字はファイルに保存できません。\r\n") + listed +
           QStringLiteral("\r\nこのまま保存すると「?」に置き換わります。保存しますか？\r\n"
                          "（「いいえ」で保存せずに編集に戻ります）");
}

RecordWorkflow::RecordWorkflow(QString programFolder, QString memoKey, QObject* parent)
    : QObject(parent), programFolder_(std::move(programFolder)), memoKey_(std::move(memoKey)),
      backups_(programFolder_), numberLists_(DataFolder(programFolder_)), history_(programFolder_) {
}

std::optional<Refusal> RecordWorkflow::NewRecord(const QString& insurer, const QString& insured) {
    if (insurer.isEmpty() || insurer == QStringLiteral("000000"))
        return Refusal{kEnterInsurer, NumberField::Insurer};
    if (insured.isEmpty() || insured == QStringLiteral("0000000000"))
        return Refusal{kEnterInsured, NumberField::Insured};
    const PathResult path = SurveyFilePath(programFolder_, insurer, insured);
    if (auto refusal = PathRefusal(path, insurer))
        return refusal;
    if (QFile::exists(path.path))
        return Refusal{QStringLiteral("このデータは既に存在しています。番号の入力をやりなおすか"
                                      "「既存のデータを読み出す」をクリックしてください。")};
    record_ = {insurer, insured};
    stamp_ = StampOf(path.path);
    keptLines_.clear();
    // A general-situation file without its survey data file would be
    // deleted by ending without saving: keep a copy to put back instead.
    const QString general = backups_.OriginalPath(BackupKind::GeneralSituation, record_);
    if (QFile::exists(general)) {
        const QString error = backups_.Make(BackupKind::GeneralSituation, record_);
        if (!error.isEmpty())
            return Refusal{error};
        generalBackup_ = true;
    }
    isNewRecord_ = true;
    partialRead_ = false;
    keptThisEditing_.clear();
    editing_ = true;
    Tell(WorkflowEvent::Opened);
    return std::nullopt;
}

ReadOutcome RecordWorkflow::ReadRecord(const QString& insurer, const QString& insured) {
    ReadOutcome out;
    if (insurer.isEmpty()) {
        out.refusal = Refusal{kEnterInsurer, NumberField::Insurer};
        return out;
    }
    if (insured.isEmpty()) {
        out.refusal = Refusal{kEnterInsured, NumberField::Insured};
        return out;
    }
    const PathResult path = SurveyFilePath(programFolder_, insurer, insured);
    if ((out.refusal = PathRefusal(path, insurer)))
        return out;
    if (!QFile::exists(path.path)) {
        out.refusal = Refusal{QStringLiteral("このデータは存在しません。番号の入力をやりなおすか"
                                             "「新規データを作成」をクリックしてください。")};
        return out;
    }
    const RecordKey key{insurer, insured};
    // The file first: one that is not this record's is refused before
    // anything is copied or written.
    const ReadResult read = ReadSurveyData(path.path, insurer, insured, memoKey_);
    if (!read.ok()) {
        out.refusal = Refusal{read.error};
        return out;
    }
    const auto fail = [&](const QString& message) {
        if (generalBackup_)
            backups_.Remove(BackupKind::GeneralSituation);
        if (surveyBackup_)
            backups_.Remove(BackupKind::SurveyData);
        generalBackup_ = surveyBackup_ = false;
        out.refusal = Refusal{message};
        return out;
    };
    if (QFile::exists(backups_.OriginalPath(BackupKind::GeneralSituation, key))) {
        const QString error = backups_.Make(BackupKind::GeneralSituation, key);
        if (!error.isEmpty())
            return fail(error);
        generalBackup_ = true;
    }
    const QString error = backups_.Make(BackupKind::SurveyData, key);
    if (!error.isEmpty())
        return fail(error);
    surveyBackup_ = true;
    record_ = key;
    stamp_ = read.stamp;
    keptLines_ = read.data.keptLines;
    isNewRecord_ = false;
    partialRead_ = !read.data.ok();
    keptThisEditing_.clear();
    editing_ = true;
    out.data = read.data;
    Tell(WorkflowEvent::Opened);
    return out;
}

std::optional<Refusal> RecordWorkflow::Resume(const RecordKey& key, bool isNewRecord) {
    const PathResult path = SurveyFilePath(programFolder_, key.insurer, key.insured);
    if (auto refusal = PathRefusal(path, key.insurer))
        return refusal;
    // The file as it is now is what the recovered typing goes on from: its
    // lines that no editor shows are kept, and one that is not this record's
    // is not taken up.
    ReadResult current;
    if (QFileInfo(path.path).exists() || QFileInfo(path.path).isSymLink()) {
        current = ReadSurveyData(path.path, key.insurer, key.insured, memoKey_);
        if (!current.ok())
            return Refusal{current.error};
    } else {
        current.stamp = StampOf(path.path);
    }
    // Whether the record has a backup of the kind; `error` when one was
    // needed and could not be made.
    QString error;
    const auto adopt = [&](BackupKind kind) {
        if (backups_.Exists(kind) && backups_.Owner(kind) == key)
            return true;
        // The files of a new record came from the interrupted editing itself
        // (printing, the general-situation window): ending without saving
        // deletes them, unless a backup from before says otherwise.
        if (isNewRecord || !QFile::exists(backups_.OriginalPath(kind, key)))
            return false;
        const QString made = backups_.Make(kind, key);
        if (error.isEmpty())
            error = made;
        return made.isEmpty();
    };
    const bool survey = adopt(BackupKind::SurveyData);
    const bool general = adopt(BackupKind::GeneralSituation);
    if (!error.isEmpty())
        return Refusal{error};
    record_ = key;
    stamp_ = current.stamp;
    keptLines_ = current.data.keptLines;
    isNewRecord_ = isNewRecord;
    surveyBackup_ = survey;
    generalBackup_ = general;
    partialRead_ = false;
    keptThisEditing_.clear();
    editing_ = true;
    return std::nullopt;
}

void RecordWorkflow::NoteRecordFile(const QString& insurer, const QString& insured) {
    numberLists_.NoteFile(insurer + QLatin1Char('_') + insured + QStringLiteral(".txt"));
}

SaveResult RecordWorkflow::Save(const SurveyRecord& record) {
    // The fields cannot change while editing; a record of other numbers
    // would be one person's notes under another's name.
    if (editing_ &&
        (record.insurerNumber != record_.insurer || record.insuredNumber != record_.insured)) {
        SaveResult refused;
        refused.error = QStringLiteral("編集中のデータと番号が違うため、保存できません。");
        return refused;
    }
    const size_t keptBefore = keptThisEditing_.size();
    if (const QString error = KeepEarlierSurvey(record); !error.isEmpty()) {
        SaveResult refused;
        refused.error = error;
        return refused;
    }
    SurveyRecord whole = record;
    whole.keptLines = keptLines_;
    SaveResult saved = SaveSurveyData(programFolder_, whole, memoKey_);
    NoteRecordFile(record.insurerNumber, record.insuredNumber);
    // The file was not written and still holds the survey just kept: the
    // next save keeps it then, once.
    if (!saved.written() && keptThisEditing_.size() > keptBefore) {
        history_.Remove(keptThisEditing_.back());
        keptThisEditing_.pop_back();
    }
    if (saved.written()) {
        partialRead_ = false;
        stamp_ = StampOf(
            SurveyFilePath(programFolder_, record.insurerNumber, record.insuredNumber).path);
        Tell(saved.saveHadErrors ? WorkflowEvent::SavedInPart : WorkflowEvent::Saved);
    }
    return saved;
}

QString RecordWorkflow::KeepEarlierSurvey(const SurveyRecord& record) {
    const PathResult path =
        SurveyFilePath(programFolder_, record.insurerNumber, record.insuredNumber);
    // No file, a link (the save refuses it) or one without a readable date:
    // no earlier survey to keep.
    const QFileInfo info(path.path);
    if (!path.ok() || info.isSymLink() || !info.isFile())
        return {};
    const QDate onDisk = SurveyDateOfFile(path.path);
    if (!onDisk.isValid() || onDisk == record.surveyDate)
        return {};
    const QString refused = QStringLiteral("調査日 %1 のデータを前回の調査として残せないため、"
                                           "保存しませんでした。\r\n")
                                .arg(onDisk.toString(QStringLiteral("yyyy/MM/dd")));
    QFile file(path.path);
    if (!file.open(QIODevice::ReadOnly))
        return refused + QStringLiteral("「%1」を読み込めません。").arg(path.path);
    const QByteArray survey = file.readAll();
    // The general situation of that survey: as it was when the record was
    // opened, when a backup of it was made then (the general-situation
    // window may have written the new survey's since); otherwise as it is.
    const RecordKey key{record.insurerNumber, record.insuredNumber};
    QString generalPath = backups_.OriginalPath(BackupKind::GeneralSituation, key);
    if (generalBackup_ && backups_.Exists(BackupKind::GeneralSituation) &&
        backups_.Owner(BackupKind::GeneralSituation) == key)
        generalPath = backups_.BackupPath(BackupKind::GeneralSituation);
    std::optional<QByteArray> general;
    if (QFileInfo(generalPath).isFile()) {
        QFile generalFile(generalPath);
        if (!generalFile.open(QIODevice::ReadOnly))
            return refused + QStringLiteral("「%1」を読み込めません。").arg(generalPath);
        general = generalFile.readAll();
    }
    const SurveyHistory::Kept kept = history_.Keep(key, onDisk, survey, general);
    if (!kept.ok())
        return refused + kept.error;
    keptThisEditing_.push_back(*kept.entry);
    return {};
}

void RecordWorkflow::WithdrawKeptEntries() {
    const auto bytesOf = [](const QString& path) -> std::optional<QByteArray> {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    };
    const auto survey = bytesOf(backups_.OriginalPath(BackupKind::SurveyData, record_));
    const auto general = bytesOf(backups_.OriginalPath(BackupKind::GeneralSituation, record_));
    for (const HistoryEntry& entry : keptThisEditing_) {
        if (survey && bytesOf(entry.surveyPath()) == survey &&
            bytesOf(entry.generalSituationPath()) == general)
            history_.Remove(entry);
    }
    keptThisEditing_.clear();
}

QString RecordWorkflow::ChangedUnderneath() const {
    if (!editing_)
        return {};
    const PathResult path = SurveyFilePath(programFolder_, record_.insurer, record_.insured);
    if (!path.ok() || StampOf(path.path) == stamp_)
        return {};
    return path.path;
}

QString RecordWorkflow::AsidePath(const QDateTime& now) const {
    const QString folder = DataFolder(programFolder_) + QStringLiteral("保存できなかった入力/");
    const QString stem = folder + record_.insurer + QLatin1Char('_') + record_.insured +
                         QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stem + QStringLiteral(".txt");
    for (int n = 2; QFileInfo(path).exists() || QFileInfo(path).isSymLink(); ++n)
        path = stem + QStringLiteral("-%1.txt").arg(n);
    return path;
}

SaveResult RecordWorkflow::SaveAside(const SurveyRecord& record, const QString& path) {
    SaveResult saved;
    if (!platform::MakePrivateFolder(QFileInfo(path).path())) {
        saved.error =
            QStringLiteral("フォルダ「%1」を作成できません。").arg(QFileInfo(path).path());
        return saved;
    }
    SurveyRecord whole = record;
    whole.keptLines = keptLines_;
    return SaveSurveyDataTo(path, whole, memoKey_);
}

SaveAndEndOutcome RecordWorkflow::SaveAndEnd(const SurveyRecord& record) {
    SaveAndEndOutcome out;
    out.save = Save(record);
    // A file that was not written keeps its backups, so that ending without
    // saving can still put it back.
    if (!out.save.written())
        return out;
    DropSessionBackups();
    // The record now exists as saved: ending without saving afterwards
    // keeps its files, also those of a new record.
    isNewRecord_ = false;
    // What the saves kept stays: the record now holds the new survey.
    keptThisEditing_.clear();
    out.endEditing = !out.save.saveHadErrors;
    if (out.endEditing)
        editing_ = false;
    return out;
}

QStringList RecordWorkflow::EndWithoutSaving() {
    QStringList errors;
    const auto restore = [&](BackupKind kind, bool made) {
        if (!made)
            return;
        const QString error = backups_.Restore(kind, record_);
        if (!error.isEmpty())
            errors << error;
    };
    // A file another program changed since this one last wrote it is not
    // this editing's to put back or remove: it stays as it is. One that is
    // gone holds nothing to lose and is put back.
    const QString changed = ChangedUnderneath();
    const bool changedElsewhere = !changed.isEmpty() && StampOf(changed).exists;
    editing_ = false;
    if (changedElsewhere && surveyBackup_)
        backups_.Remove(BackupKind::SurveyData);
    if (changedElsewhere)
        surveyBackup_ = false;
    if (isNewRecord_) {
        // Printing may have saved the new record already.
        if (!changedElsewhere)
            QFile::remove(backups_.OriginalPath(BackupKind::SurveyData, record_));
        if (generalBackup_)
            restore(BackupKind::GeneralSituation, true);
        else
            QFile::remove(backups_.OriginalPath(BackupKind::GeneralSituation, record_));
    } else {
        restore(BackupKind::SurveyData, surveyBackup_);
        restore(BackupKind::GeneralSituation, generalBackup_);
    }
    surveyBackup_ = generalBackup_ = false;
    partialRead_ = false;
    WithdrawKeptEntries();
    NoteRecordFile(record_.insurer, record_.insured);
    Tell(WorkflowEvent::Ended);
    return errors;
}

void RecordWorkflow::DropSessionBackups() {
    if (surveyBackup_)
        backups_.Remove(BackupKind::SurveyData);
    if (generalBackup_)
        backups_.Remove(BackupKind::GeneralSituation);
    surveyBackup_ = generalBackup_ = false;
}

std::vector<RecordWorkflow::StaleRecord> RecordWorkflow::StaleBackups() const {
    std::vector<StaleRecord> records;
    for (const StaleBackup& backup : backups_.Present()) {
        auto same = std::find_if(records.begin(), records.end(), [&](const StaleRecord& r) {
            return r.owner && backup.owner && *r.owner == *backup.owner;
        });
        if (same != records.end())
            same->kinds.push_back(backup.kind);
        else
            records.push_back({backup.owner, {backup.kind}});
    }
    return records;
}

QString RecordWorkflow::StaleQuestion(const StaleRecord& stale) {
    if (!stale.owner) {
        QStringList names;
        for (const BackupKind kind : stale.kinds)
            names << (kind == BackupKind::SurveyData ? QStringLiteral("temp.txt")
                                                     : QStringLiteral("gai_temp.txt"));
        return QStringLiteral("どのデータのものか分からないバックアップ「%1」が残っています。\r\n"
                              "削除しますか？（「いいえ」で残しておきます）")
            .arg(names.join(QStringLiteral("」「")));
    }
    return QStringLiteral("前回、次のデータの編集中にプログラムが正常に終了しませんでした。\r\n"
                          "保険者番号 %1　被保険者番号 %2\r\n\r\n"
                          "このデータを編集前の内容に戻しますか？\r\n"
                          "「はい」：編集前の内容に戻します。\r\n"
                          "「いいえ」：現在の内容のままにします（編集前の内容は破棄されます）。")
        .arg(stale.owner->insurer, stale.owner->insured);
}

QStringList RecordWorkflow::ResolveStale(const StaleRecord& stale, bool restore) {
    QStringList errors;
    for (const BackupKind kind : stale.kinds) {
        if (!stale.owner) {
            if (restore) // "yes" to removing a backup of an unknown record
                backups_.Remove(kind);
            continue;
        }
        if (!restore) {
            backups_.Remove(kind);
            continue;
        }
        const QString error = backups_.Restore(kind, *stale.owner);
        if (!error.isEmpty())
            errors << error;
    }
    if (stale.owner)
        NoteRecordFile(stale.owner->insurer, stale.owner->insured);
    return errors;
}

} // namespace tokki::entry
