#pragma once

class QUrl;

// What the design view loads: only local files, inline data and the program's
// own resources, never anything that would leave the machine.
namespace LocalAddress {

bool isLocal(const QUrl &url);

} // namespace LocalAddress
