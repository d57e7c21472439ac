// doctor-app: starts the application on the main run loop and drives it from a console.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Console.h"
#include "Shell/AppDelegate.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/HomeClaim.h"
#include "base/Memory.h"
#include "base/Paths.h"
#include "base/Rsa.h"
#include "base/Settings.h"
#include "base/Storage.h"
#include "base/Value.h"
#include "demo/Demo.h"
#include "explorer/Exploration.h"
#include "faults/FaultsPass.h"
#include "faults/WriteFaults.h"
#include "media/AuthenticationContext.h"
#include "media/Camera.h"
#include "media/PhotoLibrary.h"
#include "net/DemoServer.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "ui/Application.h"
#include "ui/Automation.h"

namespace {

constexpr const char* kUsage =
    "usage: doctor-app [--script FILE] [--home DIR] [--api-base URL]\n"
    "       doctor-app --explore SECONDS [--explore-out DIR]\n"
    "       doctor-app --explore SECONDS --explore-as USER --explore-out DIR --home DIR [--explore-until TEXT]\n"
    "       doctor-app --explore-faults SECONDS [--explore-out DIR]\n"
    "       doctor-app --explore-faults-writes all|RUNS [--explore-out DIR] [--explore-program FILE]\n"
    "Commands: screen, tap TEXT|#TAG|@Class|~PICTURE, hold TARGET, swipe TARGET, field N [TEXT], type TEXT,\n"
    "return, alert BUTTON, back, tab N, page N, pull, more, wait S, notice t=N, scan TEXT, quit\n";

// Passwords leave the device encrypted to the setting RSAPublicKeyPEM. The key that
// Resources/Info.json ships is the demo server's, whose private half ships in Resources/demo/,
// so a password encrypted to it is anyone's to read: another server takes a key of its own.
// The words that refuse a start against another server without one; empty when it has one.
std::string serverKeyRefusal(const std::string& apiBase) {
  const std::string key = base::Settings::shared().rsaPublicKeyPEM();
  const auto demoKey = base::files::read(base::Bundle::main().resourcePath() / "demo" / "demo-only-rsa-private.pem");
  std::string why;
  if (key.empty())
    why = "is not set";
  else if (!base::rsa::isPublicKey(key))
    why = "holds no RSA public key";
  else if (demoKey && base::rsa::isPublicHalfOf(key, *demoKey))
    why = "is the demo server's key, whose private half ships with the demo";
  if (why.empty()) return {};
  return "doctor-app: the server at " + apiBase + " needs a public key of its own, but the setting RSAPublicKeyPEM " +
         why + ": set RSAPublicKeyPEM to that server's RSA public key (PEM) in the settings file named by " +
         "DOCTOR_APP_SETTINGS\n";
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread: what one thread frees, another reuses.
  base::memory::shareArenas();
  // A doctor who never logs out holds what his screens show, not the hours he has been signed in.
  const base::memory::GiveBackWhenIdle givingBack;
  // Before anything is written: the explorer's drivers write too, before any application starts.
  base::storage::refuseWritesPastTheFileSizeLimit();
  std::string script, home, apiBase, explore, exploreAs, exploreAgain, exploreOut, exploreUntil;
  // The faults pass: its driver, or one of its starts on the home the driver made (with the
  // number of its end, for an end's).
  std::string exploreFaults, faultsStart, faultsEnd;
  // The faults pass's own writes: its driver, or one of its runs (the step it fails or ends at),
  // or the start after one.
  std::string exploreWrites, writesStart, writesTrigger;
  // The application each of its runs starts: this one, or another build of it.
  std::string exploreProgram;
  int exploreSecondsForFaults = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    bool takesValue = arg == "--script" || arg == "--home" || arg == "--api-base" || arg == "--explore" ||
                      arg == "--explore-as" || arg == "--explore-again" || arg == "--explore-out" ||
                      arg == "--explore-until" || arg == "--explore-faults" || arg == "--explore-faults-as" ||
                      arg == "--explore-faults-again" || arg == "--explore-faults-end" ||
                      arg == "--explore-faults-writes" || arg == "--explore-faults-write" ||
                      arg == "--explore-faults-write-again" || arg == "--explore-program";
    if (!takesValue || i + 1 >= argc) {
      std::cerr << kUsage;
      return 2;
    }
    std::string value = argv[++i];
    if (arg == "--script") script = value;
    if (arg == "--home") home = value;
    if (arg == "--api-base") apiBase = value;
    if (arg == "--explore") explore = value;
    if (arg == "--explore-as") exploreAs = value;
    // The same user's second start, on the home the first left.
    if (arg == "--explore-again") exploreAgain = exploreAs = value;
    if (arg == "--explore-out") exploreOut = value;
    // The walk ends at the first fault whose words hold this (a demo broken on purpose, met).
    if (arg == "--explore-until") exploreUntil = value;
    if (arg == "--explore-faults") exploreFaults = value;
    if (arg == "--explore-faults-as" || arg == "--explore-faults-again" || arg == "--explore-faults-end")
      faultsStart = arg;
    if (arg == "--explore-faults-end") faultsEnd = value;
    if (arg == "--explore-faults-writes") exploreWrites = value;
    if (arg == "--explore-program") exploreProgram = value;
    if (arg == "--explore-faults-write" || arg == "--explore-faults-write-again") {
      writesStart = arg;
      writesTrigger = value;
    }
  }
  // Another build for the runs of the pass's own writes, and for nothing else.
  if (!exploreProgram.empty() && exploreWrites.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  // The home first: a run of the pass's own writes takes the home as the disk holds it before its
  // first write (a power cut's model starts from it), and writes nothing until the application does.
  if (!home.empty()) {
    ::setenv("DOCTOR_APP_HOME", home.c_str(), 1);
    base::paths::setHome(home);
  }
  if (!exploreWrites.empty() || !writesStart.empty()) {
    const bool driver = writesStart.empty();
    const auto runs = base::intValue(exploreWrites);
    if ((driver && exploreWrites != "all" && runs <= 0) || !script.empty() || !apiBase.empty() || !explore.empty() ||
        !exploreAs.empty() || !exploreFaults.empty() || (!driver && !exploreWrites.empty()) ||
        (driver && !home.empty()) || (!driver && (home.empty() || exploreOut.empty())) ||
        (!driver && !exploreProgram.empty())) {
      std::cerr << kUsage;
      return 2;
    }
    if (driver) {
      exploration::WriteFaultsPlan plan;
      plan.program =
          exploreProgram.empty() ? std::filesystem::read_symlink("/proc/self/exe").string() : exploreProgram;
      plan.folder = exploreOut;
      plan.sample = exploreWrites == "all" ? 0 : static_cast<int>(runs);
      return exploration::exploreWriteFaults(plan);
    }
    // Watched from before the first write of the start.
    if (writesStart == "--explore-faults-write" && !exploration::watchTheWrites(exploreOut, writesTrigger)) {
      std::cerr << kUsage;
      return 2;
    }
    faultsStart = writesStart;
  }
  if (!exploreFaults.empty()) {
    // 0 seconds is no walk: the pass goes in as the doctor and takes its own steps alone.
    const auto seconds = base::intValue(exploreFaults);
    if (seconds < 0 || (seconds == 0 && exploreFaults != "0") || !script.empty() || !apiBase.empty() || !explore.empty() || !exploreAs.empty() ||
        (faultsStart.empty() && !home.empty()) || (!faultsStart.empty() && (home.empty() || exploreOut.empty()))) {
      std::cerr << kUsage;
      return 2;
    }
    if (faultsStart.empty()) {
      exploration::FaultsPlan plan;
      plan.program = std::filesystem::read_symlink("/proc/self/exe").string();
      plan.seconds = seconds;
      plan.folder = exploreOut;
      return exploration::exploreFaults(plan);
    }
    exploreSecondsForFaults = seconds;
  }
  int exploreSeconds = 0;
  if (!explore.empty() || !exploreAs.empty()) {
    // The explorer walks the demo, each user on a fresh home of its own.
    const auto seconds = base::intValue(explore);
    if (seconds <= 0 || !script.empty() || !apiBase.empty() || (exploreAs.empty() && !home.empty()) ||
        (!exploreAs.empty() && (home.empty() || exploreOut.empty())) || (!exploreUntil.empty() && exploreAs.empty())) {
      std::cerr << kUsage;
      return 2;
    }
    exploreSeconds = seconds;
    if (exploreAs.empty()) {
      exploration::Plan plan;
      plan.program = std::filesystem::read_symlink("/proc/self/exe").string();
      plan.seconds = seconds;
      plan.folder = exploreOut;
      return exploration::exploreAll(plan);
    }
  }

  if (!script.empty() || !exploreAs.empty() || !faultsStart.empty()) {
    // A script runs on script time: a clock that only its commands' waits move, so what it
    // shows does not depend on the machine's speed. It starts where DOCTOR_APP_NOW says, or now.
    base::Clock::install(std::make_shared<base::ManualClock>(base::RealClock::fromEnvironment()->wallNow()));
    ui::automation::setScriptTime(true);
  }
  // One application per home, from before anything is written to it: a second one would lose
  // the other's writes.
  if (base::home::claim() == base::home::Claim::InUse) {
    std::cerr << "doctor-app: the home " << base::paths::home().string()
              << " is in use by another doctor-app; one application runs per home\n";
    return 1;
  }
  if (!apiBase.empty()) {
    auto& settings = base::Settings::shared();
    settings.set("APIBaseURL", apiBase);
    settings.set("ClubHostURL", apiBase + (apiBase.ends_with('/') ? "" : "/") + "club/");
    if (const std::string refusal = serverKeyRefusal(apiBase); !refusal.empty()) {
      std::cerr << refusal;
      return 2;
    }
  }
  // There is no outside IM service: the application's client talks to the in-process hub,
  // which opens an account for whoever the API server signs in.
  auto imClient = services::im::Client::create(services::im::LoopbackHub::shared()->connect());
  services::im::Client::setShared(imClient);

  // Without an outside server the app talks to the embedded demo server on loopback.
  std::shared_ptr<net::DemoServer> demo;
  Demo::Pieces demoPieces;
  if (apiBase.empty()) {
    demo = net::DemoServer::create();
    // A start may find its server at another address than the last (the explorer's relaunch).
    if (!Demo::start(*demo, base::paths::home(), base::Settings::shared().value("DemoTakesAnotherPort") == true)) {
      std::cerr << "doctor-app: cannot start the demo server\n";
      return 1;
    }
    auto& settings = base::Settings::shared();
    settings.set("APIBaseURL", demo->baseURL());
    settings.set("ClubHostURL", demo->baseURL() + "club/");
    settings.set("PictureHostURL", demo->rootURL());
    settings.set("LiteratureHostURL", demo->rootURL() + "wf/");
    // The clinic pages that shared links open are the demo's too.
    settings.set("ClinicSiteURL", demo->rootURL());
    // So is the community web site with its doctor's-day column.
    settings.set("CommunitySiteURL", demo->rootURL());
    // The chat's static pictures are the demo's picture folder.
    settings.set("StaticImageHostURL", demo->rootURL() + "photos/");
    settings.set("ExpertHostURL", demo->rootURL() + "expert/");
    demoPieces = Demo::install(*demo, services::im::LoopbackHub::shared(), imClient, base::paths::home());
    // Routes the demo answers with a server failure, to show how the app meets one.
    if (const base::Value failing = settings.value("DemoFailingRoutes"); failing.is_array())
      for (const auto& route : failing)
        if (route.is_string()) demo->failRoute(route.get<std::string>());
    // Routes the demo answers late, seconds by route, to show what the app does meanwhile.
    if (const base::Value slow = settings.value("DemoSlowRoutes"); slow.is_object())
      for (const auto& [route, seconds] : slow.items())
        if (seconds.is_number()) demo->delayRoute(route, seconds.get<double>());
    if (!demoPieces.accounts) std::cerr << "doctor-app: the demo doctors cannot log in\n";
  }

  std::ifstream file;
  if (!script.empty()) {
    file.open(script);
    if (!file) {
      std::cerr << "doctor-app: cannot read " << script << "\n";
      return 2;
    }
  }


  // The fingerprint sensor, and the camera's and the album's permissions, as the settings describe them.
  media::AuthenticationContext::readSettings();
  media::Camera::readSettings();
  media::PhotoLibrary::shared()->readSettings();
  ui::Application::shared().launch(std::make_shared<AppDelegate>());
  const int status = [&] {
    if (faultsStart == "--explore-faults-as" && demo)
      return exploration::exploreFaultsFirst(exploreOut, exploreSecondsForFaults, *demo,
                                             *services::im::LoopbackHub::shared());
    if (faultsStart == "--explore-faults-again" && demo)
      return exploration::exploreFaultsAgain(exploreOut, exploreSecondsForFaults, *demo);
    if (faultsStart == "--explore-faults-write" && demo)
      return exploration::exploreWriteFaultsRun(exploreOut, *demo, *services::im::LoopbackHub::shared());
    if (faultsStart == "--explore-faults-write-again" && demo)
      return exploration::exploreWriteFaultsAgain(exploreOut, *demo);
    if (faultsStart == "--explore-faults-end" && demo)
      return exploration::exploreFaultsEnd(exploreOut, base::intValue(faultsEnd), *demo,
                                           *services::im::LoopbackHub::shared());
    if (!exploreAgain.empty()) return exploration::exploreAgain(exploreAgain, exploreOut, exploreSeconds);
    if (!exploreAs.empty()) return exploration::exploreAs(exploreAs, exploreOut, exploreSeconds, exploreUntil);
    Console console(std::cout);
    return script.empty() ? console.runInteractive(std::cin) : console.runScript(file);
  }();
  // The app ends as a phone ends it, however it was driven: its quit path writes what still
  // waits for a store that could not take it (a message received while the chat store was held).
  ui::Application::shared().terminate();
  return status;
}
