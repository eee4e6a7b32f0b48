// link.js - an exercise opened from the page's address: a link's fragment
// ("#exercise=...") is taken out of the address bar at once, so that a
// reload (the update's reload too) does not open it again, then read and
// opened once the program first asks for a size; a second link opened in
// this tab is taken the same way. The modules that read and open it are
// loaded only for such a link.
import { byId } from '../common/dom.js';
import { firstPrompt } from '../program/run.js';

async function openLink() {
    const hash = location.hash;
    if (!hash.startsWith('#exercise='))
        return;
    history.replaceState(history.state, '', `${location.pathname}${location.search}`);
    const { readFragment } = await import('../student/exercisecode.js');
    const read = readFragment(hash);
    if (read === null)
        return;
    const { openExercise, refuseExercise } = await import('../student/exercisepane.js');
    // The engine that makes a seed's matrix is fetched while the program
    // starts, not after.
    if ('exercise' in read && read.exercise.seed !== null) {
        const { loadEngine } = await import('../student/engine.js');
        loadEngine().catch(() => {});
    }
    await firstPrompt;
    if ('refused' in read) {
        // The part that says why is opened, so that the note is seen.
        /** @type {HTMLDetailsElement} */ (byId('exercise')).open = true;
        refuseExercise(read);
    } else {
        await openExercise(read.exercise);
        // For make bench-web: the exercise in the data file, its size asked.
        performance.mark('exercise-opened');
    }
}

openLink();
window.addEventListener('hashchange', openLink);
