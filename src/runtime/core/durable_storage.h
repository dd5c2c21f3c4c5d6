#pragma once
// Where the files the game writes are a working copy of another store, that store is brought
// up to date. On the desktop the file system is the store and fsync has made the write
// durable (core/durable_storage.cpp does nothing more); in the browser the files live in
// memory and are copied into IndexedDB (web/durable_storage_web.cpp).
namespace rt {

// Called after each write that is meant to last has been flushed.
void persistWrites();

}  // namespace rt
