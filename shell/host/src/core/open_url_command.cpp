#include "core/open_url_command.h"

#include <utility>

namespace kelbo {

ShellCommand openUrlCommand(OpenWithSystem openWithSystem) {
  return ShellCommand{
      .run =
          [openWithSystem = std::move(openWithSystem)](const nlohmann::json& args,
                                                       const Responder& responder) {
            // The permission check has already made sure that "url" is a text within the scope.
            if (auto error = openWithSystem(args.at("url").get<std::string>()))
              return responder.reject(error->text);
            responder.resolve("null");
          },
      .checksUrlScope = true,
  };
}

}  // namespace kelbo
