#pragma once
// Saving the preview's pages as a PDF file from the window: the name and
// folder offered in the save dialog, and the texts around it. The pages are
// those of the batch export (PrintShell::ExportPdf).

#include "base/surveydata.h"

#include <QString>

namespace tokki::print {

// "<被保険者番号>_<調査日>_<form>.pdf" from the header of the data file as
// read; a part that could not be read is left out, and characters no file
// name may hold become "_".
QString SuggestedPdfFileName(const ParsedSurveyFile& record, const QString& formName);

// The folder a PDF was last saved in ([PdfSave] Folder of control.ini) when
// it is still there, otherwise the user's documents folder.
QString PdfSaveFolder(const QString& iniPath);
void RememberPdfSaveFolder(const QString& iniPath, const QString& folder);

// The file the user chose, with ".pdf" added when the name has no such end.
QString WithPdfSuffix(const QString& path);

QString ReplacePdfQuestion(const QString& path);
QString PdfSavedMessage(const QString& path);

} // namespace tokki::print
