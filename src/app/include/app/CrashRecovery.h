#pragma once

class CJournalKeeper;
class CKarvoDoc;

// At a start without a file: the journals of programs that are gone, offered
// back newest first, one question each. Yes opens that game unsaved (with its
// file's path and title when it had a file) and ends the offers; No removes
// that journal; a box closed without an answer leaves the rest for the next
// start. A journal that cannot be read is renamed aside without a word.
// True when a game was recovered.
bool OfferRecovery(CKarvoDoc& doc, CJournalKeeper& keeper);
