#pragma once
// A program-wide service that tests (and the main program) may replace: the message boxes,
// the desktop. Giving null puts the program's own implementation back.

#include <memory>
#include <utility>

namespace api {

template <class Service, class Default>
class ReplaceableService {
public:
    static Service& get() { return *slot(); }
    // Installs the service; returns the one it replaces.
    static std::shared_ptr<Service> replace(std::shared_ptr<Service> service) {
        auto previous = slot();
        slot() = service ? std::move(service) : std::make_shared<Default>();
        return previous;
    }

private:
    static std::shared_ptr<Service>& slot() {
        static std::shared_ptr<Service> service = std::make_shared<Default>();
        return service;
    }
};

}  // namespace api
