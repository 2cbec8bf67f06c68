// patchora-cli: the command line tool.
#include <unistd.h>

#include <iostream>

#include "cli/Commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const patchora::cli::CliIo io{std::cout, std::cerr, isatty(STDOUT_FILENO) != 0};
  return patchora::cli::RunCli(arguments, io);
}
