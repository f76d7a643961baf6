#pragma once
// A name for the simulator's terminal that leads to this box and to no other, ever. The system
// gives a pseudo-terminal's number to the next terminal as soon as it is free, so a program
// that opens a stopped simulator's terminal by its own path may reach another simulator's box.
// The link sits in a folder of its own (mode 0700, named after the process and a random part,
// so no other simulator is given the same name) and is removed before the terminal closes:
// once the box has gone, its name leads nowhere.

#include <string>

namespace vortan::sim {

class PortLink {
  public:
    PortLink() = default;
    ~PortLink() { Remove(); }
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    // Makes the folder and the link to Terminal; false with a message.
    bool Create(const std::string& Terminal, std::string& Error);
    // Removes the link and its folder; the name leads nowhere from now on.
    void Remove();
    const std::string& Path() const { return Link; }

  private:
    std::string Folder;
    std::string Link;
};

} // namespace vortan::sim
