// Quarn Thermal Viewer: loads the thermal engine, then shows the main window.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <exception>
#include <iostream>

#include "command_line.h"
#include "flir_sdk/sdk_loader.h"
#include "handler_guard.h"
#include "heap_tuning.h"
#include "i18n/i18n.h"
#include "theme.h"
#include "thermal_viewer_app.h"

namespace {

// The last net under every event handler: an error no handler caught is written
// to the error output and the event loop goes on.
class ViewerApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    bool handled = false;
    quarn::viewer::run_guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
  }
};

}  // namespace

int main(int argc, char** argv) {
  quarn::viewer::keep_large_buffers_in_heap();
  // The viewer never runs without the engine: load it before any GUI exists.
  try {
    flir_sdk::initialize_sdk();
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }

  ViewerApplication app(argc, argv);
  QCoreApplication::setApplicationVersion(QStringLiteral(QUARN_VERSION));
  QCommandLineParser parser;
  quarn::viewer::describe_command_line(parser);
  parser.process(app);  // --help and --version answer and exit here

  quarn::i18n::set_language(quarn::viewer::_detect_system_language());
  app.setStyleSheet(quarn::viewer::_build_stylesheet());

  quarn::viewer::ThermalViewerApp window;
  window.show();

  // One optional argument: a file, opened once the loop runs; a missing or
  // unreadable one gets the same error box as when opened from the menu.
  if (const std::optional<QString> image = quarn::viewer::image_to_open(parser)) {
    const QString path = *image;
    QTimer::singleShot(100, &window,
                       [&window, path] { quarn::viewer::run_guarded([&] { window._open_image(path); }); });
  }
  return app.exec();
}
