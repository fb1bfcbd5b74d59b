#include "app/ProgramStart.h"

#include "winsim/machine/MachineLocation.h"
#include "winsim/text/CodePage.h"

#include <QApplication>
#include <QLabel>
#include <iostream>

namespace kivora {

StartOptions parseStartOptions(const std::vector<std::string>& args)
{
    StartOptions options;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        if (args[i] == "--machine") {
            if (i + 1 >= args.size()) {
                options.error = "--machine needs a folder";
                return options;
            }
            options.machine = args[++i];
        } else if (args[i] == "--help") {
            options.help = true;
        } else if (args[i] == "--") {
            ++i;
            break;
        } else {
            break;
        }
    }
    for (; i < args.size(); ++i)
        options.commandLine += (options.commandLine.empty() ? "" : " ") + args[i];
    return options;
}

int runProgram(int argc, char** argv)
{
    auto options = parseStartOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty() || options.help) {
        (options.help ? std::cout : std::cerr) << (options.error.empty() ? "" : "kivora: " + options.error + "\n")
                                               << "usage: kivora [--machine DIR] [WINDOWS COMMAND LINE...]\n";
        return options.help ? 0 : 2;
    }
    std::string error;
    auto machine = winsim::openMachine(options.machine, &error);
    if (!machine) {
        std::cerr << "kivora: " << error << "\n";
        return 2;
    }
    winsim::setCurrentMachine(machine.get());
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Kivora"));
    window.setObjectName(QStringLiteral("kivoraMain"));
    window.show();
    return app.exec();
}

} // namespace kivora
