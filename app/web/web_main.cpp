// The page's program: busway.html starts it with arguments of its own making
// (from the page's address, see busway.html), once the shipped data has
// arrived and the page's storage is read into /busway/storage. It plays in the
// browser's main loop, or plays the script the address named and reports it
// in window.buswayScript.

#include <CLI/CLI.hpp>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/runtime/game_runtime.h"
#include "app/web/web_loop.h"
#include "engine/core/log.h"

namespace busway {
namespace {

// Passes what the runner writes to standard error on, and keeps the last
// line of it: the reason a script failed, for window.buswayScript.
class LastLineTee : public std::streambuf {
 public:
  explicit LastLineTee(std::streambuf* out) : out_(out) {}
  const std::string& lastLine() const { return last_; }

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return out_->pubsync() == 0 ? 0 : traits_type::eof();
    if (c == '\n') {
      if (!line_.empty()) last_ = line_;
      line_.clear();
    } else {
      line_.push_back(static_cast<char>(c));
    }
    return out_->sputc(static_cast<char>(c));
  }
  int sync() override { return out_->pubsync(); }

 private:
  std::streambuf* out_;
  std::string line_, last_;
};

EM_JS(void, SetPageScriptResult, (int status, const char* message), {
  window.buswayScript = {done: true, status: status, message: UTF8ToString(message)};
});

void ReportScript(int status, const std::string& message) { SetPageScriptResult(status, message.c_str()); }

struct Page {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GameRuntime> runtime;
  std::unique_ptr<WebLoop> loop;
};

Page& ThePage() {
  static Page page;
  return page;
}

void Tick() {
  Page& page = ThePage();
  if (page.loop->Step()) return;
  emscripten_cancel_main_loop();
  page.runtime->Quit();
  EM_ASM({ if (Module.buswayEnded) Module.buswayEnded(); });
}

}  // namespace
}  // namespace busway

int main(int argc, char** argv) {
  using namespace busway;
  CLI::App cli{"Busway in the page"};
  LaunchOptions options;
  WindowSize size;
  cli.add_option("--script", options.script);
  cli.add_option("--data-dir", options.dataDir)->required();
  cli.add_option("--config", options.configFile)->check(CLI::ExistingFile);
  cli.add_option("--remote-config", options.remoteConfigUrl);
  cli.add_option("--seed", options.seed)->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", options.scene)->check(CLI::Range(0, 2));
  cli.add_option("--width", size.width)->check(CLI::Range(1, 16384));
  cli.add_option("--height", size.height)->check(CLI::Range(1, 16384));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream why;
    cli.exit(e, why, why);
    std::cerr << why.str();
    if (!options.script.empty()) ReportScript(2, why.str());
    return 2;
  }
  // The whole log on the console, as a headless run prints it; a script
  // plays as it does headless.
  options.logFile = kLogToConsole;
  options.headless = !options.script.empty();

  Page& page = ThePage();
  std::string error;
  page.window = SdlWindow::Open("Busway", size, error);
  if (!page.window) {
    std::cerr << "busway: no WebGL 2 canvas: " << error << "\n";
    if (!options.script.empty()) ReportScript(2, "no WebGL 2 canvas: " + error);
    return 2;
  }
  page.runtime = std::make_unique<GameRuntime>(options);
  if (!page.runtime->Boot()) {
    if (!options.script.empty()) ReportScript(2, "the game did not start");
    return 2;
  }
  page.loop = std::make_unique<WebLoop>(*page.window, *page.runtime, !options.script.empty());
  EM_ASM({ if (Module.buswayStarted) Module.buswayStarted(); });
  if (!options.script.empty()) {
    LastLineTee tee(std::cerr.rdbuf());
    std::streambuf* old = std::cerr.rdbuf(&tee);
    int status = page.loop->RunScript(options.script);
    std::cerr.rdbuf(old);
    ReportScript(status, status == 0 ? std::string("every expectation held") : tee.lastLine());
    return status;
  }
  emscripten_set_main_loop(Tick, 0, false);
  return 0;
}
