#pragma once

class CJournalKeeper;
class CKarvoDoc;

// At a start without a file: the journals of programs that are gone, offered
// back newest first, one question each, naming the game's file. Yes opens that
// game unsaved and ends the offers: with its file's path and title when that
// file is as it was last opened or saved, else untitled; No removes
// that journal; a box closed without an answer leaves the rest for the next
// start. A journal that cannot be read is renamed aside without a word.
// True when a game was recovered.
bool OfferRecovery(CKarvoDoc& doc, CJournalKeeper& keeper);
