// drossmoor: one program for the client, the host and the dedicated server, the bots, and the content tools.
// Exit statuses: 0 success (and --help, --version), 1 a failure at run time, 2 a usage error (the parser's
// own error codes all become 2), and the faces' own documented ones (4: the server stopped with
// characters not saved).
#include <CLI/CLI.hpp>

#include <vector>

#include "app/commands.h"
#include "app/faces.h"
#include "app/window_faces.h"
#include "protocol/application_version.h"

int main(int argc, char** argv) {
    CLI::App app{"Drossmoor: an online action role-playing game"};
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", std::string("drossmoor ") + dm::ApplicationVersion());

    auto* content = app.add_subcommand("content", "Content tools for authors");
    content->require_subcommand(1);
    std::string checkDir;
    auto* check = content->add_subcommand("check", "Load every definition and scene and list every error");
    check->add_option("DIR", checkDir, "content folder (default: the data/ that ships with the program)");
    std::string summaryDir;
    auto* summary = content->add_subcommand("summary", "Load the content and count its definitions by kind");
    summary->add_option("DIR", summaryDir, "content folder");
    std::string balanceDir;
    auto* balance = content->add_subcommand(
        "balance", "Play every class at every level against the monsters that pay it and print the pace");
    balance->add_option("DIR", balanceDir, "content folder");

    // Without a subcommand the program opens its window on the login screen; the options are the window's.
    dm::app::WindowFaceOptions loginWindow;
    dm::app::AddWindowOptions(app, loginWindow);
    const std::vector<dm::app::Face> faces = {dm::app::AddServerFace(app), dm::app::AddHostFace(app),
                                              dm::app::AddClientFace(app), dm::app::AddBotsFace(app),
                                              dm::app::AddAdminFace(app)};

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version print and succeed; every other parse error is a usage error.
        return app.exit(e) == 0 ? 0 : 2;
    }
    dm::app::RegisterAllKinds();

    if (check->parsed()) return dm::app::RunContentCheck(checkDir.empty() ? dm::app::DefaultContentDir() : checkDir);
    if (summary->parsed())
        return dm::app::RunContentSummary(summaryDir.empty() ? dm::app::DefaultContentDir() : summaryDir);
    if (balance->parsed())
        return dm::app::RunContentBalance(balanceDir.empty() ? dm::app::DefaultContentDir() : balanceDir);
    for (const auto& face : faces)
        if (face.command->parsed()) return face.run();
    return dm::app::RunLoginWindow(loginWindow);
}
