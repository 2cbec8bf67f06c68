// patchora-cli: the command line tool.
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "cli/Commands.h"

int main(int argc, char** argv) {
  // argv[0] is left out, so the arguments start with the first word the user typed.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const patchora::cli::CliIo io{std::cout, std::cerr, isatty(STDOUT_FILENO) != 0};
  patchora::cli::CliHooks hooks;
  std::error_code ec;
  // The executable's folder comes from the /proc link when it resolves. Otherwise it comes from
  // argv[0], made absolute against the working directory.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) hooks.executableFolder = exe.parent_path();
  else if (argc > 0) hooks.executableFolder = std::filesystem::absolute(argv[0], ec).parent_path();
  return patchora::cli::RunCli(arguments, io, hooks);
}
