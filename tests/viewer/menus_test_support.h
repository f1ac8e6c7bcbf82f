// Test support for handlers that open modal dialogs: a poller answers every
// modal widget that appears and records what it showed, so the handler under
// test returns without a person clicking.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <vector>

namespace quarn::viewer::testing {

struct SeenDialog {
  QString class_name;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString note;  // what ModalAnswerer::note gave while the dialog was up
};

class ModalAnswerer {
 public:
  // `answer_file_dialog` gives the path to pick in a file dialog; empty cancels it.
  explicit ModalAnswerer(QString file_dialog_answer = {}) : file_answer_(std::move(file_dialog_answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer_current(); });
    timer_.start(5);
  }

  const std::vector<SeenDialog>& seen() const { return seen_; }
  // Read while each dialog is up (the window's state behind it).
  std::function<QString()> note;
  // The text of the button to click in a message box; empty: the box is closed.
  QString button;

 private:
  void answer_current() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    SeenDialog dialog{QString::fromLatin1(modal->metaObject()->className()),
                      modal->windowTitle(),
                      {},
                      {},
                      note ? note() : QString()};
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      dialog.text = box->text();
      dialog.icon = box->icon();
      seen_.push_back(dialog);
      for (QAbstractButton* each : box->buttons()) {
        if (!button.isEmpty() && each->text() == button) {
          each->click();
          return;
        }
      }
      box->done(0);
    } else if (auto* file_dialog = qobject_cast<QFileDialog*>(modal)) {
      seen_.push_back(dialog);
      if (file_answer_.isEmpty()) {
        file_dialog->reject();
      } else {
        file_dialog->selectFile(file_answer_);
        QMetaObject::invokeMethod(file_dialog, "accept", Qt::DirectConnection);
      }
    } else if (auto* other = qobject_cast<QDialog*>(modal)) {
      seen_.push_back(dialog);
      other->reject();
    }
  }

  QString file_answer_;
  QTimer timer_;
  std::vector<SeenDialog> seen_;
};

}  // namespace quarn::viewer::testing
