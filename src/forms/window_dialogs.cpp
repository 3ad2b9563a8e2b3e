// The dialogs as Qt windows. Each is a local object, so it is gone when the
// function returns, whether the person answered, cancelled or an exception
// left the function.
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QStringList>

#include "forms/ask_form.h"
#include "forms/dialog_presenter.h"
#include "forms/user_pass_form.h"
#include "gui/gui_application.h"

namespace pasrun {
namespace {

QString qText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string stdText(const QString& text) { return text.toUtf8().toStdString(); }

// "Text files|*.txt;*.log|All|*.*" in Qt's form: "Text files (*.txt *.log)",
// "All (*.*)". A description without a pattern matches every file.
QStringList nameFilters(const std::string& filter) {
  if (filter.empty()) return {};
  QStringList parts = qText(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    QString patterns = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    patterns = patterns.simplified();
    if (patterns.isEmpty()) patterns = QStringLiteral("*");
    filters << QStringLiteral("%1 (%2)").arg(description.isEmpty() ? patterns : description, patterns);
  }
  return filters;
}

std::optional<std::string> firstSelected(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return stdText(files.first());
}

// The TColor ($00BBGGRR) of a Qt colour.
int32_t toTColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

}  // namespace

bool WindowDialogs::ask(const std::string& tipText) {
  gui::guiApplication();
  TfrmAsk form;
  form.setQuestion(qText(tipText));
  return form.ShowModal() == mrYes;
}

std::optional<std::string> WindowDialogs::input(const std::string& caption, const std::string& prompt,
                                                const std::string& initial) {
  gui::guiApplication();
  QInputDialog dialog;
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(qText(caption));
  dialog.setLabelText(qText(prompt));
  dialog.setTextValue(qText(initial));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return stdText(dialog.textValue());
}

std::optional<Credentials> WindowDialogs::userPass(const Credentials& initial) {
  gui::guiApplication();
  TfrmUserPass form;
  form.txtUsername()->setText(qText(initial.username));
  form.txtPassword()->setText(qText(initial.password));
  if (form.ShowModal() != mrOk) return std::nullopt;
  return Credentials{stdText(form.txtUsername()->text()), stdText(form.txtPassword()->text())};
}

std::optional<std::string> WindowDialogs::openFile(const FileQuestion& question) {
  gui::guiApplication();
  // An open dialog in both cases; like the class library's, it accepts a
  // name that does not exist yet.
  QFileDialog dialog(nullptr, qText(question.title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters = nameFilters(question.filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  std::string extension = dottedExtension(question.defaultExtension);
  if (!extension.empty()) dialog.setDefaultSuffix(qText(extension.substr(1)));
  return firstSelected(dialog);
}

std::optional<std::string> WindowDialogs::directory(const std::string& title, const std::string& folder) {
  gui::guiApplication();
  QFileDialog dialog(nullptr, qText(title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  // Opening inside Folder also pre-selects it: confirming without choosing
  // another returns it. (Selecting it as a name as well would move the view
  // to its parent and make the name field hold a path Qt rejects.)
  if (!folder.empty()) dialog.setDirectory(qText(folder));
  return firstSelected(dialog);
}

std::optional<int32_t> WindowDialogs::color(const std::string& title) {
  gui::guiApplication();
  QColorDialog dialog;
  dialog.setWindowTitle(qText(title));
  dialog.setCurrentColor(Qt::black);  // the class library's default colour
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return toTColor(dialog.selectedColor());
}

}  // namespace pasrun
